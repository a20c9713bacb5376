#pragma once
// The game's sound clips (0-26) and music loops, synthesised with the sox program. Every clip is
// a fixed recipe, and sox runs with its repeatable random source, so the files are the same on
// every run.
#include <string>
#include <vector>

namespace orvel::content {

constexpr int kSoundClipCount = 27;
constexpr int kMusicLoopCount = 3;

// The sox argument lists (without the program name) that make each file, in order; the first
// argument after the options is the output path relative to outDir's Sounds/ or Music/ folder.
struct SoxCommand {
  std::string output;                           // relative to the output folder
  std::vector<std::vector<std::string>> steps;  // run in order; intermediate files in Sounds/tmp
};
std::vector<SoxCommand> SoundRecipes();

// Runs sox (found on PATH, never through a shell) for every recipe. False with the reason.
bool SynthesiseSounds(const std::string& outDir, std::string& error);

}  // namespace orvel::content
