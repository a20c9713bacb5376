/*
 * Builds argument lists for sox and runs them one process at a time. SoundRecipes only computes: a
 * clip is a single step, while a music loop is sixteen note steps and a last one that joins them.
 * The steps of a loop pass data through wav files in the work folder, so their order matters.
 * SynthesiseSounds makes the folders first and stops at the first step that fails. Recipe paths
 * are relative to the output folder, which RunSox enters in the child process.
 */
#include "Tools/ContentGenerator/SoundSynth.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace orvel::content {
namespace {

const char kSampleRate[] = "22050";
const char kWorkFolder[] = "tmp";

// With -n there is no input file, so the synth effect makes the sound, and the options after it
// describe the output. The path must stay last: callers append effects after it, and Clip reads it
// back as element 8.
std::vector<std::string> Output(const std::string& path) {
  return {"-R", "-n", "-r", kSampleRate, "-c", "1", "-b", "16", path};
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Semitones above A2 (110 Hz).
double Pitch(int semitones) {
  // Each semitone multiplies by the twelfth root of two, so 12 steps give 220 Hz and 24 give 440
  // Hz.
  double f = 110;
  for (int i = 0; i < semitones; ++i) f *= 1.0594630943592953;
  return f;
}

SoxCommand Clip(int index) {
  // Five kinds of short sound, each index a different pitch and length.
  const int kind = index % 5;
  // 7 and 24 share no factor, so the offset visits all 24 semitones before it repeats. Index 8
  // gives 56 % 24 = 8, hence Pitch(32), about 698 Hz.
  const double base = Pitch(24 + (index * 7) % 24);
  const double length = 0.08 + 0.03 * (index % 4);
  std::vector<std::string> args =
      Output("Sounds/Clip" + std::string(index < 10 ? "0" : "") + std::to_string(index) + ".wav");
  std::vector<std::string> effect;
  switch (kind) {
    case 0:  // rising blip
      effect = {"synth", Number(length), "sine", Number(base) + "-" + Number(base * 2)};
      break;
    case 1:  // falling blip
      effect = {"synth", Number(length), "sine", Number(base * 2) + "-" + Number(base)};
      break;
    case 2:  // plucked note
      effect = {"synth", Number(length * 3), "pluck", Number(base)};
      break;
    case 3:  // soft buzz
      effect = {"synth", Number(length * 2), "square", Number(base / 2), "gain",
                "-9",    "lowpass",          "1200"};
      break;
    default:  // click of filtered noise
      effect = {"synth", Number(length / 2), "pinknoise", "highpass", Number(base)};
      break;
  }
  args.insert(args.end(), effect.begin(), effect.end());
  // Ramps of 5 ms at the start and 30 ms at the end keep the clip from clicking; -0 puts the end
  // of the fade at the end of the sound.
  for (const char* tail : {"fade", "0.005", "-0", "0.03", "vol", "0.5"}) args.push_back(tail);
  const std::string output = args[8];
  return SoxCommand{output, {args}};
}

SoxCommand MusicLoop(int loop) {
  // Sixteen plucked notes over a four-chord pattern, played four times.
  static const int kPatterns[kMusicLoopCount][4] = {{0, 5, 7, 3}, {0, 3, 8, 10}, {2, 7, 5, 0}};
  static const int kArpeggio[4] = {0, 7, 12, 16};
  const double beat = 0.25 + 0.05 * loop;
  SoxCommand command;
  command.output = "Music/Loop" + std::to_string(loop) + ".wav";
  std::vector<std::string> join = {"-R"};
  for (int bar = 0; bar < 4; ++bar) {
    for (int step = 0; step < 4; ++step) {
      const std::string note = "Sounds/" + std::string(kWorkFolder) + "/note" +
                               std::to_string(loop) + "_" + std::to_string(bar * 4 + step) + ".wav";
      // Loop 0, bar 1, step 2 gives 12 + 5 + 12 = 29 semitones, about 587 Hz.
      const double f = Pitch(12 + kPatterns[loop][bar] + kArpeggio[step]);
      std::vector<std::string> args = Output(note);
      for (const std::string& a : {std::string("synth"), Number(beat), std::string("pluck"),
                                   Number(f), std::string("vol"), std::string("0.4")})
        args.push_back(a);
      command.steps.push_back(args);
      join.push_back(note);
    }
  }
  // Sox joins its inputs in the order given, so the output follows the notes and the effect comes
  // last. Three repeats after the first pass make four: loop 1 lasts 16 x 0.30 x 4 = 19.2 seconds.
  join.push_back(command.output);
  for (const char* tail : {"repeat", "3"}) join.push_back(tail);
  command.steps.push_back(join);
  return command;
}

bool RunSox(const std::string& folder, const std::string& output,
            const std::vector<std::string>& args, std::string& error) {
  std::vector<char*> argv;
  std::string program = "sox";
  argv.push_back(program.data());
  // execvp wants writable char pointers, so argv points into this copy, which must not change once
  // the pointers are taken.
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    error = "cannot start sox";
    return false;
  }
  if (pid == 0) {
    // Changing folder in the child leaves the generator's own working folder alone. _exit skips
    // the exit handlers and stdio buffers inherited from the parent, which would otherwise run or
    // print twice.
    if (chdir(folder.c_str()) != 0) _exit(126);
    execvp("sox", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal counts as a failure too. Status 127 is what the child returns when
  // execvp cannot start sox, hence the hint.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "sox failed making " + output +
            (WIFEXITED(status) && WEXITSTATUS(status) == 127 ? " (is sox installed?)" : "");
    return false;
  }
  return true;
}

}  // namespace

std::vector<SoxCommand> SoundRecipes() {
  std::vector<SoxCommand> recipes;
  for (int i = 0; i < kSoundClipCount; ++i) recipes.push_back(Clip(i));
  for (int i = 0; i < kMusicLoopCount; ++i) recipes.push_back(MusicLoop(i));
  return recipes;
}

bool SynthesiseSounds(const std::string& outDir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(outDir) / "Sounds" / kWorkFolder, ec);
  fs::create_directories(fs::path(outDir) / "Music", ec);
  for (const SoxCommand& recipe : SoundRecipes())
    for (const auto& step : recipe.steps)
      if (!RunSox(outDir, recipe.output, step, error)) return false;
  // The notes are needed only until their loop is joined; a failed step returns earlier and leaves
  // them in place.
  fs::remove_all(fs::path(outDir) / "Sounds" / kWorkFolder, ec);
  return true;
}

}  // namespace orvel::content
