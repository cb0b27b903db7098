"""DES key-schedule and SP tables, derived from the tables of FIPS 46-3.

The standard's permutations count bits from 1 at the most significant end;
the generated tables hold 0-based indices, and the SP tables fold each S-box
together with the permutation P, rotated left by one bit to match the
rotated halves that the block transform keeps.
"""

from tools.tables import emit

# Permuted choice 1: key bit (1-based) feeding each bit of C then D.
PC1 = [
    57, 49, 41, 33, 25, 17, 9,
    1, 58, 50, 42, 34, 26, 18,
    10, 2, 59, 51, 43, 35, 27,
    19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15,
    7, 62, 54, 46, 38, 30, 22,
    14, 6, 61, 53, 45, 37, 29,
    21, 13, 5, 28, 20, 12, 4,
]

# Permuted choice 2: bit (1-based) of the rotated C and D feeding each subkey bit.
PC2 = [
    14, 17, 11, 24, 1, 5,
    3, 28, 15, 6, 21, 10,
    23, 19, 12, 4, 26, 8,
    16, 7, 27, 20, 13, 2,
    41, 52, 31, 37, 47, 55,
    30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53,
    46, 42, 50, 36, 29, 32,
]

# Left shifts of C and D before each of the sixteen rounds.
SHIFTS = [1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1]

# Permutation P: input bit (1-based) of the S-box output feeding each output bit.
P = [
    16, 7, 20, 21,
    29, 12, 28, 17,
    1, 15, 23, 26,
    5, 18, 31, 10,
    2, 8, 24, 14,
    32, 27, 3, 9,
    19, 13, 30, 6,
    22, 11, 4, 25,
]

# S-boxes S1 to S8, each four rows of sixteen columns.
S_BOXES = [
    [
        [14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7],
        [0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8],
        [4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0],
        [15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13],
    ],
    [
        [15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10],
        [3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5],
        [0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15],
        [13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9],
    ],
    [
        [10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8],
        [13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1],
        [13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7],
        [1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12],
    ],
    [
        [7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15],
        [13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9],
        [10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4],
        [3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14],
    ],
    [
        [2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9],
        [14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6],
        [4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14],
        [11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3],
    ],
    [
        [12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11],
        [10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8],
        [9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6],
        [4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13],
    ],
    [
        [4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1],
        [13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6],
        [1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2],
        [6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12],
    ],
    [
        [13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7],
        [1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2],
        [7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8],
        [2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11],
    ],
]

MASK32 = 0xFFFFFFFF


def zero_based(table: list[int]) -> list[int]:
    return [entry - 1 for entry in table]


def running_sums(shifts: list[int]) -> list[int]:
    sums = []
    total = 0
    for shift in shifts:
        total += shift
        sums.append(total)
    return sums


def bit_masks() -> list[int]:
    return [0x80 >> j for j in range(8)]


def permute_p(word: int) -> int:
    """Applies P to a 32-bit word, bit 1 being the most significant."""
    result = 0
    for output_bit, input_bit in enumerate(P):
        if word >> (32 - input_bit) & 1:
            result |= 1 << (31 - output_bit)
    return result


def rotate_left_1(word: int) -> int:
    return ((word << 1) | (word >> 31)) & MASK32


def sp_entry(box: int, index: int) -> int:
    """SP(box+1)[index]: S-box output at bits 4k-3..4k, then P, then a one-bit left rotation."""
    row = (index >> 4 & 2) | (index & 1)
    column = index >> 1 & 0xF
    value = S_BOXES[box][row][column]
    placed = value << (28 - 4 * box)
    return rotate_left_1(permute_p(placed))


def sp_tables() -> list[list[int]]:
    return [[sp_entry(box, index) for index in range(64)] for box in range(8)]


def _byte_table(name: str, comment: str, values: list[int], per_row: int) -> str:
    return "%s\nconst std::array<std::uint8_t, %d> %s = {\n%s\n};\n" % (
        comment, len(values), name, emit.decimal_rows(values, per_row=per_row))


def _sp_source(tables: list[list[int]]) -> str:
    boxes = []
    for number, table in enumerate(tables, start=1):
        boxes.append("    // SP%d\n    {{\n%s\n    }},\n" % (number, emit.word_rows(table, indent="        ")))
    return ("// SP1 to SP8: entry i is S-box k's output for the 6-bit input i, moved to\n"
            "// its place by P and rotated left one bit, as the rotated halves expect.\n"
            "const std::array<std::array<std::uint32_t, 64>, 8> DesSp = {{\n%s}};\n" % "".join(boxes))


def sources() -> dict[str, str]:
    body = "\n".join([
        _byte_table("DesPc1",
                    "// Permuted choice 1: entry i is the 0-based key bit (0 = most significant\n"
                    "// bit of byte 0) that becomes bit i+1 of the register C then D.",
                    zero_based(PC1), per_row=14),
        _byte_table("DesPc2",
                    "// Permuted choice 2: entry c is the 0-based index, into the rotated\n"
                    "// 56-bit register C then D, of subkey bit c+1.",
                    zero_based(PC2), per_row=12),
        _byte_table("DesRotations",
                    "// Entry i is the total left rotation of C and of D once round i+1 has\n"
                    "// shifted them: the running sums of the shift schedule.",
                    running_sums(SHIFTS), per_row=16),
        "// Entry j selects bit j of a byte, counting from the most significant bit,\n"
        "// which is how the key and the subkey groups number their bits.\n"
        "const std::array<std::uint8_t, 8> DesBitMask = {\n%s\n};\n" % emit.byte_rows(bit_masks()),
        _sp_source(sp_tables()),
    ])
    return {"ciphers/des_tables.cpp": emit.source_file("ciphers/des_tables.h", body)}
