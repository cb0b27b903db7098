"""Rijndael tables derived from GF(2^8) arithmetic modulo x^8 + x^4 + x^3 + x + 1."""

from tools.tables import emit

REDUCTION = 0x11B


def multiply(a: int, b: int) -> int:
    """Product in GF(2^8), shift-and-add with reduction after every shift."""
    product = 0
    while b:
        if b & 1:
            product ^= a
        a <<= 1
        if a & 0x100:
            a ^= REDUCTION
        b >>= 1
    return product


def inverse(x: int) -> int:
    """Multiplicative inverse as x^254; zero maps to zero as the S-box requires."""
    result = 1
    for _ in range(254):
        result = multiply(result, x)
    return result


def affine(x: int) -> int:
    """The S-box's affine map: x xor its four left rotations xor 0x63."""
    result = 0x63
    for shift in range(5):
        result ^= ((x << shift) | (x >> (8 - shift))) & 0xFF
    return result


def sbox() -> list[int]:
    return [affine(inverse(x)) for x in range(256)]


def inverse_sbox(forward: list[int]) -> list[int]:
    table = [0] * 256
    for x, y in enumerate(forward):
        table[y] = x
    return table


def round_constants() -> list[int]:
    """Index 0 is unused; entry j is x^(j-1)."""
    constants = [0, 1]
    while len(constants) < 15:
        constants.append(multiply(constants[-1], 2))
    return constants


def pack(column: list[int]) -> int:
    """Row 0 in the least significant byte, so the word loads little-endian from the state."""
    return column[0] | column[1] << 8 | column[2] << 16 | column[3] << 24


def rotated_tables(column_factors: list[int], inputs: list[int]) -> list[list[int]]:
    """Table k multiplies by column k of a circulant matrix: factors rotated down by k rows."""
    tables = []
    for k in range(4):
        factors = column_factors[-k:] + column_factors[:-k] if k else column_factors
        tables.append([pack([multiply(f, value) for f in factors]) for value in inputs])
    return tables


def forward_tables(forward: list[int]) -> list[list[int]]:
    return rotated_tables([2, 1, 1, 3], forward)


def inverse_tables() -> list[list[int]]:
    return rotated_tables([14, 9, 13, 11], list(range(256)))


def word_table_array(name: str, tables: list[list[int]]) -> str:
    inner = ",\n".join("    {{\n%s\n    }}" % emit.word_rows(table, indent="        ")
                       for table in tables)
    return ("const std::array<std::array<std::uint32_t, 256>, 4> %s = {{\n%s,\n}};\n"
            % (name, inner))


def byte_array(name: str, values: list[int]) -> str:
    return ("const std::array<std::uint8_t, %d> %s = {\n%s\n};\n"
            % (len(values), name, emit.byte_rows(values)))


def sources() -> dict[str, str]:
    forward = sbox()
    body = "\n".join([
        "// Entry x is the S-box value of x: the inverse of x in GF(2^8) (zero for zero)\n"
        "// followed by the affine map.\n" + byte_array("RijndaelSbox", forward),
        "// Entry y is the byte x whose S-box value is y.\n"
        "// Used by decryption's InvSubBytes.\n"
        + byte_array("RijndaelInverseSbox", inverse_sbox(forward)),
        "// Entry j (1 to 14) is x^(j-1) in GF(2^8), the first byte of the key\n"
        "// expansion's round constant word; entry 0 is unused.\n"
        + byte_array("RijndaelRcon", round_constants()),
        "// Entry x of table k is column k of MixColumns times S-box[x], row 0 in the\n"
        "// least significant byte: T0[x] holds 2y, y, y, 3y for y = S-box[x].\n"
        + word_table_array("RijndaelT", forward_tables(forward)),
        "// Entry x of table k is column k of InvMixColumns times x, row 0 in the\n"
        "// least significant byte: U0[x] holds 14x, 9x, 13x, 11x; no S-box inside.\n"
        + word_table_array("RijndaelU", inverse_tables()),
    ])
    return {"ciphers/rijndael_tables.cpp": emit.source_file("ciphers/rijndael_tables.h", body)}
