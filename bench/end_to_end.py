#!/usr/bin/env python3
"""End-to-end speed of every cipher choice on a file in /dev/shm, beside openssl enc.

Encrypts and decrypts one file with each of the eight choices through
quorvane_file_operation, runs `openssl enc` with the nearest standard mode on the
same file (no padding, no salt, AES-NI masked for the portable comparison) and
`cp`, and prints throughput and the ratio ours/openssl per choice and direction.
With --memory it also reports the peak resident memory for a 1 MiB and a 1 GiB
file.

Usage: bench/end_to_end.py PROGRAM [--size-mib N] [--memory]
"""

import argparse
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

AES_NI_MASKED = {"OPENSSL_ia32cap": "~0x200000200000000"}
LEGACY = ["-provider", "legacy", "-provider", "default"]
KEY128 = "000102030405060708090a0b0c0d0e0f"
IV64 = "0011223344556677"
IV128 = "00112233445566778899aabbccddeeff"

# choice index, name, openssl cipher arguments, environment for openssl
CHOICES = [
    (0, "Blowfish", ["-bf-ecb", "-K", KEY128] + LEGACY, {}),
    (1, "Blowfish (CBC)", ["-bf-cbc", "-K", KEY128, "-iv", IV64] + LEGACY, {}),
    (2, "DES", ["-des-ecb", "-K", KEY128[:16]] + LEGACY, {}),
    (3, "DES (CBC)", ["-des-cbc", "-K", KEY128[:16], "-iv", IV64] + LEGACY, {}),
    (4, "Triple DES", ["-des-ede", "-K", KEY128] + LEGACY, {}),
    (5, "Triple DES (CBC)", ["-des-ede-cbc", "-K", KEY128, "-iv", IV64] + LEGACY, {}),
    (6, "Rijndael", ["-aes-128-ecb", "-K", KEY128], AES_NI_MASKED),
    (7, "Rijndael (CBC)", ["-aes-128-cbc", "-K", KEY128, "-iv", IV128], AES_NI_MASKED),
]


def timed(command, environment=None):
    """Best wall time of two runs of command, in seconds."""
    best = float("inf")
    for _ in range(2):
        start = time.perf_counter()
        subprocess.run(command, check=True, env=dict(os.environ, **(environment or {})))
        best = min(best, time.perf_counter() - start)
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
    parser.add_argument("--memory", action="store_true")
    arguments = parser.parse_args()
    program = str(pathlib.Path(arguments.program).resolve())

    with tempfile.TemporaryDirectory(dir="/dev/shm") as folder:
        plain = os.path.join(folder, "plain")
        ours = os.path.join(folder, "ours")
        back = os.path.join(folder, "back")
        theirs = os.path.join(folder, "theirs")
        size = arguments.size_mib << 20
        make_file(plain, size)
        megabytes = size / 1e6

        copy_seconds = timed(["cp", plain, back])
        print("cp: %.0f MB/s" % (megabytes / copy_seconds))
        print("%-17s %-8s %10s %10s %7s" % ("choice", "way", "ours MB/s", "ossl MB/s", "ratio"))
        for choice, name, cipher, environment in CHOICES:
            rows = [
                ("encrypt", [program, str(choice), "encrypt", plain, ours],
                 ["openssl", "enc", "-e", "-nopad", "-nosalt", "-in", plain, "-out", theirs] + cipher),
                ("decrypt", [program, str(choice), "decrypt", ours, back],
                 ["openssl", "enc", "-d", "-nopad", "-nosalt", "-in", theirs, "-out", back] + cipher),
            ]
            for way, our_command, their_command in rows:
                our_rate = megabytes / timed(our_command)
                their_rate = megabytes / timed(their_command, environment)
                print("%-17s %-8s %10.0f %10.0f %7.2f" % (name, way, our_rate, their_rate, our_rate / their_rate))
            if choice in (0, 1):
                print("%-17s %-8s ratio to cp: %.2f" % (name, "encrypt", (megabytes / timed(rows[0][1])) /
                                                        (megabytes / copy_seconds)))
            with open(back, "rb") as restored, open(plain, "rb") as original:
                if restored.read(1 << 20) != original.read(1 << 20):
                    sys.exit("%s: decryption did not restore the file" % name)

        if arguments.memory:
            for label, mib in (("1 MiB", 1), ("1 GiB", 1024)):
                make_file(plain, mib << 20)
                print("peak resident memory, %s file: %d KiB" % (label, peak_memory_kib(program, 7, plain, ours)))


if __name__ == "__main__":
    main()
