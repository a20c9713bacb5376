#!/usr/bin/env python3
"""Plays the built game on damaged copies of one of its data files: for every pair of the file's
objects, a copy in which the two object-table records exchange their data (offset and size), each
played headless for a few frames and quit. Prints a line for every run that did not exit 0 or was
slow, then the counts of exit codes, crashes, hangs and slow runs, and exits 1 when a run crashed
(a signal, a native crash, a stack overflow, a sanitizer's report) or hung. A damaged file may log
errors, and a damaged settings manager read before the first level ends the start with 1, as a
failed start does; no run may crash.

  scripts/object-swap-sweep.py [--build build] [--file mainData] [--frames 5] [--jobs 3]
                               [--with PATHID,...] [--sample N] [--seed S] [--touch FILE]
                               [--draw-frames F,...] [--timeout 300] [--slow 10] [--keep FOLDER]
                               [--player FILE] [--time-limit SECONDS]

--with keeps only the pairs that hold one of those path IDs. --sample plays N of the pairs drawn at
random (the same N for the same --seed, default 1) instead of every one, for files with too many
pairs. --touch plays a touch script (the player's -touchScript) and --frames sets how far, so that
a file loaded later in the game is used: the map level, level2, is taken in once
Scripting/Game/tests/PlayThrough/TouchScripts/round.touch has chosen a level, and a round runs from
frame 700 or so. --draw-frames sends draws to the GPU on those frames only (the player's
-drawCapturedFramesOnly with a picture of each), which saves most of a long run's time. Before the
damaged files, the sound file is played once with the same options: a run that takes more than
--slow times its processor time counts as slow. --time-limit starts no run after that many seconds
(the runs under way finish): the pairs are played in the order they were drawn, so the runs played
are themselves a random sample of the file's pairs, and the summary says how many of the files were
played. --keep copies the data file of each crashed, hung or slow run into FOLDER, with the run's
whole output beside it (the file's name and ".log"). On an AddressSanitizer build (ORVEL_SANITIZE)
every run also has the leak checker on; a report of either sanitizer counts as a crash.
"""
import argparse
import concurrent.futures
import itertools
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

HEADER_SIZE = 20
SUPPORTED_VERSION = 9
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")
NATIVE_CRASH_LINE = "The process crashed in native code"
# The scripting runtime's report of a native stack overflow, after which it exits with 1.
STACK_OVERFLOW_LINE = "Stack overflow in unmanaged"


def read_object_table(data):
    """The object records of a serialized file: (path ID, class ID, offset of the record's data
    start field in the file). Only the layout the data builder writes (version 9, little-endian
    metadata, 32-bit path IDs) is read."""
    metadata_size, file_size, version, _ = struct.unpack_from(">IIII", data, 0)
    if version != SUPPORTED_VERSION or data[16] != 0 or file_size != len(data):
        raise ValueError("not a version %d little-endian serialized file" % SUPPORTED_VERSION)
    at = HEADER_SIZE
    at = data.index(b"\0", at) + 1  # engine release
    _, type_tree_count, long_path_ids, count = struct.unpack_from("<iiii", data, at)
    if type_tree_count != 0 or long_path_ids != 0:
        raise ValueError("type trees or 64-bit path IDs are not read here")
    at += 16
    records = []
    for _ in range(count):
        path_id, _, _, _, class_id, _ = struct.unpack_from("<iIIiHH", data, at)
        records.append((path_id, class_id, at + 4))
        at += 20
    if at > HEADER_SIZE + metadata_size:
        raise ValueError("the object table runs past the metadata")
    return records


def swapped(data, first, second):
    """The file with the two records' data start and size exchanged."""
    out = bytearray(data)
    a, b = first[2], second[2]
    out[a:a + 8], out[b:b + 8] = data[b:b + 8], data[a:a + 8]
    return bytes(out)


def make_bundle(build, file_name, folder):
    """A bundle folder whose Data links every entry of the build's Data but the swept file."""
    os.makedirs(os.path.join(folder, "Data"))
    shutil.copy(os.path.join(build, "Info.conf"), folder)
    data = os.path.join(build, "Data")
    for entry in os.listdir(data):
        if entry != file_name:
            os.symlink(os.path.join(data, entry), os.path.join(folder, "Data", entry))


def classify(returncode, output):
    if any(report in output for report in SANITIZER_REPORTS):
        return "sanitizer report"
    if NATIVE_CRASH_LINE in output:
        return "native crash"
    if STACK_OVERFLOW_LINE in output:
        return "stack overflow"
    if returncode is None:
        return "hung"
    if returncode < 0:
        return "signal %s" % signal.Signals(-returncode).name
    return None


def run_timed(command, environment, timeout):
    """Runs the command: its exit code (None when it was ended after `timeout` seconds), its output
    and the processor time it took, which other work on the machine changes far less than the
    time on the clock."""
    process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    chunks = []
    reader = threading.Thread(target=lambda: chunks.append(process.stdout.read()))
    reader.start()
    timed_out = threading.Event()

    def end():
        timed_out.set()
        process.kill()
    timer = threading.Timer(timeout, end)
    timer.start()
    _, status, usage = os.wait4(process.pid, 0)
    timer.cancel()
    reader.join()
    process.stdout.close()
    # Reaped here: the Popen object must not wait for it again.
    process.returncode = os.waitstatus_to_exitcode(status)
    output = b"".join(chunks).decode("utf-8", "replace")
    return None if timed_out.is_set() else process.returncode, output, usage.ru_utime + usage.ru_stime


def player_command(arguments, player, folder):
    command = [player, "-batchmode", "-frames", str(arguments.frames)]
    if arguments.touch:
        command += ["-touchScript", arguments.touch]
    if arguments.draw_frames:
        command.append("-drawCapturedFramesOnly")
        for frame in arguments.draw_frames.split(","):
            command += ["-screenshot", "%d:%s" % (int(frame), os.path.join(folder, "frame%d.png" % int(frame)))]
    return command


def play(arguments, player, file_name, base, data, pair):
    """One run on the file with the pair's records swapped (none for the sound file): the pair, the
    exit code (None when it hung), the crash or None, the output and the processor seconds it took;
    None when the time limit has passed before the run began."""
    if arguments.deadline is not None and pair is not None and time.monotonic() > arguments.deadline:
        return None
    folder = tempfile.mkdtemp(prefix="run-", dir=base)
    bundle = os.path.join(folder, "bundle")
    make_bundle(arguments.build, file_name, bundle)
    path = os.path.join(bundle, "Data", file_name)
    with open(path, "wb") as out:
        out.write(data if pair is None else swapped(data, pair[0], pair[1]))
    environment = dict(os.environ, ORVEL_BUNDLE_PATH=bundle, ORVEL_DEVICE_ROOT=os.path.join(folder, "device"))
    environment["ASAN_OPTIONS"] = "detect_leaks=1"
    environment["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    returncode, output, seconds = run_timed(player_command(arguments, player, folder), environment, arguments.timeout)
    crash = classify(returncode, output)
    slow = arguments.sound_seconds is not None and seconds > arguments.slow * arguments.sound_seconds
    if (crash is not None or slow) and arguments.keep and pair is not None:
        os.makedirs(arguments.keep, exist_ok=True)
        kept = os.path.join(arguments.keep, "%s-%d-%d" % (file_name, pair[0][0], pair[1][0]))
        shutil.copy(path, kept)
        with open(kept + ".log", "w") as log:
            log.write(output)
    shutil.rmtree(folder, ignore_errors=True)
    return pair, returncode, crash, output, seconds


def summary(output, count=3):
    """A sanitizer's report line, or the line before a native crash report and that report's line,
    with the first named frames of the stack; else the run's last lines."""
    lines = [line for line in output.splitlines() if line.strip()]
    # The leak checker's table of suppressed allocations ends every sanitized run.
    for at, line in enumerate(lines):
        if line.startswith("Suppressions used:"):
            lines = lines[:max(0, at - 1)]
            break
    for at, line in enumerate(lines):
        if any(report in line for report in SANITIZER_REPORTS):
            frames = [frame.split(" in ", 1)[1].split(" (", 1)[0] for frame in lines[at + 1:at + 40]
                      if frame.lstrip().startswith("#") and " in " in frame]
            return " | ".join([re.sub(r"^==\d+==", "", line.strip())] + frames[:count])
        if line.startswith(NATIVE_CRASH_LINE) or line.startswith(STACK_OVERFLOW_LINE):
            frames = [frame.split("(", 1)[1].split("+", 1)[0] for frame in lines[at + 1:]
                      if "(_Z" in frame or "(main+" in frame]
            names = subprocess.run(["c++filt"] + frames[:count], stdout=subprocess.PIPE,
                                   universal_newlines=True).stdout.split("\n") if frames else []
            return " | ".join(lines[max(0, at - 1):at + 1] + [name for name in names if name])
    return " | ".join(lines[-count:])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--file", default="mainData", help="the data file of the build's Data folder to damage")
    parser.add_argument("--frames", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--with", dest="with_ids", default="", help="only pairs holding one of these path IDs")
    parser.add_argument("--sample", type=int, default=0, help="play this many pairs drawn at random")
    parser.add_argument("--seed", type=int, default=1, help="the seed of the --sample draw")
    parser.add_argument("--touch", help="a touch script to play in every run")
    parser.add_argument("--draw-frames", default="", help="draw only these frames, as F,...")
    parser.add_argument("--timeout", type=float, default=300.0, help="seconds a run may take")
    parser.add_argument("--slow", type=float, default=10.0,
                        help="a run that takes this many times as long as the sound file's is slow")
    parser.add_argument("--keep", help="a folder for the data files and outputs of crashed, hung and slow runs")
    parser.add_argument("--player", help="another player binary to run on the build's data")
    parser.add_argument("--time-limit", type=float, default=0,
                        help="start no run after this many seconds (0: no limit)")
    arguments = parser.parse_args()

    arguments.build = os.path.abspath(arguments.build)
    if arguments.touch:
        arguments.touch = os.path.abspath(arguments.touch)
    player = os.path.abspath(arguments.player or os.path.join(arguments.build, "orvel-player"))
    with open(os.path.join(arguments.build, "Data", arguments.file), "rb") as source:
        data = source.read()
    records = read_object_table(data)
    pairs = list(itertools.combinations(records, 2))
    if arguments.with_ids:
        wanted = {int(value) for value in arguments.with_ids.split(",")}
        pairs = [pair for pair in pairs if pair[0][0] in wanted or pair[1][0] in wanted]
    every = len(pairs)
    if 0 < arguments.sample < len(pairs):
        # In the order drawn: runs cut short by --time-limit leave a random sample as well.
        pairs = random.Random(arguments.seed).sample(pairs, arguments.sample)
    print("%d objects in %s: %d files%s" % (len(records), arguments.file, len(pairs),
                                            "" if len(pairs) == every else " of %d, seed %d" % (every, arguments.seed)),
          flush=True)

    arguments.deadline = time.monotonic() + arguments.time_limit if arguments.time_limit > 0 else None
    base = tempfile.mkdtemp(prefix="orvel-swap-sweep-")
    exits = {}
    crashes = hangs = slow = played = 0
    try:
        arguments.sound_seconds = None
        _, returncode, crash, output, seconds = play(arguments, player, arguments.file, base, data, None)
        print("the sound file: exit %s in %.1f s of processor time%s" %
              (returncode, seconds, "" if crash is None else ", " + crash),
              flush=True)
        if returncode != 0 or crash is not None:
            print(summary(output))
            return 1
        arguments.sound_seconds = seconds
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, arguments.jobs)) as pool:
            runs = [pool.submit(play, arguments, player, arguments.file, base, data, pair) for pair in pairs]
            for done in concurrent.futures.as_completed(runs):
                if done.result() is None:
                    continue
                played += 1
                (first, second), returncode, crash, output, seconds = done.result()
                key = "hung" if returncode is None else str(returncode)
                exits[key] = exits.get(key, 0) + 1
                if returncode is None:
                    hangs += 1
                elif crash is not None:
                    crashes += 1
                is_slow = returncode is not None and seconds > arguments.slow * arguments.sound_seconds
                slow += 1 if is_slow else 0
                if returncode != 0 or crash is not None or is_slow:
                    print("path IDs %d (class %d) and %d (class %d): exit %s%s%s: %s" %
                          (first[0], first[1], second[0], second[1], key,
                           "" if crash is None else ", " + crash,
                           ", slow (%.1f s)" % seconds if is_slow else "", summary(output)), flush=True)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print("exits: " + ", ".join("%s: %d" % (key, exits[key]) for key in sorted(exits)))
    if played < len(pairs):
        print("the time limit passed: %d of the %d files played, in the order drawn" % (played, len(pairs)))
    print("runs: %d, crashes: %d, hangs: %d, slow (over %g x %.1f s): %d" %
          (played, crashes, hangs, arguments.slow, arguments.sound_seconds, slow))
    return 1 if crashes or hangs else 0


if __name__ == "__main__":
    sys.exit(main())
