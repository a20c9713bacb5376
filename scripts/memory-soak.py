#!/usr/bin/env python3
"""Plays the built game headless for many frames and prints the player's resident memory as it
goes: a frame report is asked for every STEP frames, and at each report line the player's RSS is
read from /proc. Ends with the growth from a chosen frame on and exits 1 when it is larger than
the allowed growth.

  scripts/memory-soak.py [--frames 20000] [--step 500] [--from 5000] [--limit-mb 5]
                         [--touch FILE] [--draw-every-frame] [--build build] [--player FILE] [--csv FILE]
                         [--breakdown FRAME,FRAME,...]

Without --touch the game idles in its main menu; Scripting/Game/tests/PlayThrough/TouchScripts/
replays.touch plays a round and replays it four times, which shows the map from ever new places. --breakdown prints, at those frames, the
resident memory by kind of mapping (the malloc heap, other anonymous memory, files), which tells
the native heap from the collector's and the driver's memory. Only the reported frames are drawn unless
--draw-every-frame is given. The device root is a fresh temporary folder.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def breakdown_kib(pid):
    """Resident KiB per kind of mapping: [heap], anonymous, and file-backed by file name."""
    kinds = {}
    name = None
    try:
        with open(f"/proc/{pid}/smaps") as smaps:
            for line in smaps:
                fields = line.split()
                if "-" in fields[0] and len(fields) >= 5:
                    path = fields[5] if len(fields) > 5 else ""
                    name = "[heap]" if path == "[heap]" else ("anonymous" if path == "" or path.startswith("[")
                                                             else os.path.basename(path))
                elif fields[0] == "Rss:" and name is not None:
                    kinds[name] = kinds.get(name, 0) + int(fields[1])
    except OSError:
        pass
    return kinds


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--frames", type=int, default=20000)
    parser.add_argument("--step", type=int, default=500)
    parser.add_argument("--from", dest="start", type=int, default=5000)
    parser.add_argument("--limit-mb", type=float, default=5.0)
    parser.add_argument("--touch", help="a touch script the run plays")
    parser.add_argument("--draw-every-frame", action="store_true", help="every frame's draws reach the GPU")
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--player", help="another player binary to run on the build's data")
    parser.add_argument("--csv", help="writes frame,rss_kib lines to this file")
    parser.add_argument("--breakdown", default="", help="frames at which to print RSS by kind of mapping")
    arguments = parser.parse_args()

    player = arguments.player or os.path.join(arguments.build, "orvel-player")
    frames = list(range(arguments.step, arguments.frames + 1, arguments.step))
    device = tempfile.mkdtemp(prefix="orvel-soak-")
    environment = dict(os.environ, ORVEL_DEVICE_ROOT=device, ORVEL_BUNDLE_PATH=arguments.build,
                       ORVEL_FRAME_REPORT=",".join(str(f) for f in frames))
    command = [player, "-batchmode", "-frames", str(arguments.frames)]
    if not arguments.draw_every_frame:
        command.append("-drawCapturedFramesOnly")
    if arguments.touch:
        command += ["-touchScript", os.path.abspath(arguments.touch)]
    samples = []
    try:
        process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   text=True, errors="replace")
        for line in process.stdout:
            if not line.startswith("frame report "):
                continue
            frame = int(line.split()[2].rstrip(":"))
            rss = resident_kib(process.pid)
            if rss is None:
                continue
            samples.append((frame, rss))
            print(f"frame {frame:6d}  rss {rss / 1024:8.1f} MB", flush=True)
            if str(frame) in arguments.breakdown.split(","):
                kinds = sorted(breakdown_kib(process.pid).items(), key=lambda kind: -kind[1])[:8]
                print("  " + ", ".join(f"{kind} {kib / 1024:.1f} MB" for kind, kib in kinds), flush=True)
        status = process.wait()
    finally:
        shutil.rmtree(device, ignore_errors=True)
    if arguments.csv:
        with open(arguments.csv, "w") as out:
            out.write("frame,rss_kib\n")
            for frame, rss in samples:
                out.write(f"{frame},{rss}\n")
    if status != 0:
        print(f"the player ended with status {status}", file=sys.stderr)
        return 2
    after = [rss for frame, rss in samples if frame >= arguments.start]
    if not after:
        print("no report from the frames asked for", file=sys.stderr)
        return 2
    growth = (max(after) - min(after)) / 1024
    print(f"from frame {arguments.start}: {min(after) / 1024:.1f} to {max(after) / 1024:.1f} MB, "
          f"a spread of {growth:.1f} MB (allowed {arguments.limit_mb} MB)")
    return 0 if growth <= arguments.limit_mb else 1


if __name__ == "__main__":
    sys.exit(main())
