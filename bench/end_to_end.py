#!/usr/bin/env python3
"""End-to-end speed of every cipher choice on a file in /dev/shm (or --folder), beside openssl enc.

Encrypts and decrypts one file with each of the eight choices through
quorvane_file_operation, runs `openssl enc` with the nearest standard mode on the
same file (no padding, no salt, with all the hardware acceleration it finds) and
`cp`, and prints per choice and direction our throughput, our user and system
time, openssl's throughput, and our ratios to openssl and to cp. With --memory
it also reports the peak resident memory for a 1 MiB and a 1 GiB file.

Usage: bench/end_to_end.py PROGRAM [--size-mib N] [--choices 0,6,...] [--memory] [--folder DIR]
"""

import argparse
import filecmp
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

LEGACY = ["-provider", "legacy", "-provider", "default"]
KEY128 = "000102030405060708090a0b0c0d0e0f"
IV64 = "0011223344556677"
IV128 = "00112233445566778899aabbccddeeff"

# choice index, name, openssl cipher arguments
CHOICES = [
    (0, "Blowfish", ["-bf-ecb", "-K", KEY128] + LEGACY),
    (1, "Blowfish (CBC)", ["-bf-cbc", "-K", KEY128, "-iv", IV64] + LEGACY),
    (2, "DES", ["-des-ecb", "-K", KEY128[:16]] + LEGACY),
    (3, "DES (CBC)", ["-des-cbc", "-K", KEY128[:16], "-iv", IV64] + LEGACY),
    (4, "Triple DES", ["-des-ede", "-K", KEY128] + LEGACY),
    (5, "Triple DES (CBC)", ["-des-ede-cbc", "-K", KEY128, "-iv", IV64] + LEGACY),
    (6, "Rijndael", ["-aes-128-ecb", "-K", KEY128]),
    (7, "Rijndael (CBC)", ["-aes-128-cbc", "-K", KEY128, "-iv", IV128]),
]


def timed(command, destination):
    """The run of command with the best wall time among three, after one untimed
    run: (wall, user, system) seconds.

    The destination is removed before every run, so that each program creates
    its file anew rather than some runs also freeing an earlier one. The untimed
    run takes the cost of memory that the system has not used for a while, which
    on a virtual machine can be many times that of memory in use."""
    best = (float("inf"), 0.0, 0.0)
    for attempt in range(4):
        if os.path.exists(destination):
            os.remove(destination)
        if attempt == 0:
            subprocess.run(command, check=True)
            continue
        before = os.times()
        start = time.perf_counter()
        subprocess.run(command, check=True)
        wall = time.perf_counter() - start
        after = os.times()
        if wall < best[0]:
            best = (wall, after.children_user - before.children_user,
                    after.children_system - before.children_system)
    return best


def peak_memory_kib(program, choice, source, destination):
    result = subprocess.run(["/usr/bin/time", "-v", program, str(choice), "encrypt", source, destination],
                            check=True, capture_output=True, text=True)
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr).group(1))


def make_file(path, size):
    with open(path, "wb") as out:
        remaining = size
        while remaining:
            piece = min(remaining, 1 << 24)
            out.write(os.urandom(piece))
            remaining -= piece


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--size-mib", type=int, default=256)
    parser.add_argument("--choices", type=lambda text: [int(item) for item in text.split(",")])
    parser.add_argument("--memory", action="store_true")
    parser.add_argument("--folder", default="/dev/shm",
                        help="where the files go (default /dev/shm; a folder on a disk measures the disk too)")
    arguments = parser.parse_args()
    program = str(pathlib.Path(arguments.program).resolve())

    with tempfile.TemporaryDirectory(dir=arguments.folder) as folder:
        plain = os.path.join(folder, "plain")
        ours = os.path.join(folder, "ours")
        back = os.path.join(folder, "back")
        theirs = os.path.join(folder, "theirs")
        theirs_back = os.path.join(folder, "theirs-back")
        size = arguments.size_mib << 20
        make_file(plain, size)
        megabytes = size / 1e6

        copy_seconds = timed(["cp", plain, back], back)[0]
        copy_rate = megabytes / copy_seconds
        print("cp: %.0f MB/s" % copy_rate)
        print("%-17s %-8s %10s %7s %7s %10s %9s %6s" %
              ("choice", "way", "ours MB/s", "user s", "sys s", "ossl MB/s", "/openssl", "/cp"))
        for choice, name, cipher in CHOICES:
            if arguments.choices is not None and choice not in arguments.choices:
                continue
            rows = [
                ("encrypt", [program, str(choice), "encrypt", plain, ours], ours,
                 ["openssl", "enc", "-e", "-nopad", "-nosalt", "-in", plain, "-out", theirs] + cipher, theirs),
                ("decrypt", [program, str(choice), "decrypt", ours, back], back,
                 ["openssl", "enc", "-d", "-nopad", "-nosalt", "-in", theirs, "-out", theirs_back] + cipher,
                 theirs_back),
            ]
            for way, our_command, our_destination, their_command, their_destination in rows:
                our_seconds, our_user, our_system = timed(our_command, our_destination)
                our_rate = megabytes / our_seconds
                their_rate = megabytes / timed(their_command, their_destination)[0]
                print("%-17s %-8s %10.0f %7.3f %7.3f %10.0f %9.2f %6.2f" %
                      (name, way, our_rate, our_user, our_system, their_rate, our_rate / their_rate,
                       our_rate / copy_rate))
            if not filecmp.cmp(back, plain, shallow=False):
                sys.exit("%s: decryption did not restore the file" % name)

        if arguments.memory:
            for label, mib in (("1 MiB", 1), ("1 GiB", 1024)):
                make_file(plain, mib << 20)
                print("peak resident memory, %s file: %d KiB" % (label, peak_memory_kib(program, 7, plain, ours)))


if __name__ == "__main__":
    main()
