"""The Windows-1252 characters of the bytes 0x80 to 0x9F, from Python's cp1252 codec."""

from tools.tables import emit

FIRST = 0x80
COUNT = 32


def high_controls() -> list[int]:
    """Code point of each byte 0x80..0x9F; 0 where the code page defines none."""
    points = []
    for byte in range(FIRST, FIRST + COUNT):
        try:
            points.append(ord(bytes([byte]).decode("cp1252")))
        except UnicodeDecodeError:
            points.append(0)
    return points


def sources() -> dict[str, str]:
    rows = []
    values = high_controls()
    for start in range(0, COUNT, 8):
        rows.append("    " + ", ".join("0x%04X" % v for v in values[start:start + 8]) + ",")
    body = ("// Entry i: the Unicode code point of the byte 0x80 + i in Windows-1252; 0 for\n"
            "// the five bytes that the code page leaves undefined.\n"
            "const std::array<char32_t, 32> Windows1252HighControls = {\n"
            + "\n".join(rows) + "\n};\n")
    return {"app/windows1252_table.cpp": emit.source_file("app/windows1252_table.h", body)}
