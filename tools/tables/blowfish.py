"""Blowfish's initial P-array and S-boxes: the first 1042 words of pi's fraction."""

from tools.tables import emit, pi

P_WORDS = 18
S_BOX_WORDS = 256
S_BOX_COUNT = 4


def _initial_words() -> list[int]:
    return pi.fraction_words(P_WORDS + S_BOX_COUNT * S_BOX_WORDS)


def _p_array(words: list[int]) -> str:
    return ("// P[i]: the 32-bit word made of hexadecimal digits 8i+1 to 8i+8 of pi's\n"
            "// fraction, most significant digit first; words 0 to 17 of that fraction.\n"
            "const std::array<std::uint32_t, %d> BlowfishInitialP = {\n%s\n};\n"
            % (P_WORDS, emit.word_rows(words)))


def _s_boxes(words: list[int]) -> str:
    boxes = []
    for box in range(S_BOX_COUNT):
        start = box * S_BOX_WORDS
        boxes.append("    // S%d\n    {\n%s\n    },"
                     % (box, emit.word_rows(words[start:start + S_BOX_WORDS], indent="        ")))
    return ("// S[k][j]: word 18 + 256k + j of pi's hexadecimal fraction, eight digits\n"
            "// to a word, so the four boxes continue the digits where P stops.\n"
            "const std::array<std::array<std::uint32_t, %d>, %d> BlowfishInitialS = {{\n%s\n}};\n"
            % (S_BOX_WORDS, S_BOX_COUNT, "\n".join(boxes)))


def sources() -> dict[str, str]:
    words = _initial_words()
    body = _p_array(words[:P_WORDS]) + "\n" + _s_boxes(words[P_WORDS:])
    return {"ciphers/blowfish_tables.cpp": emit.source_file("ciphers/blowfish_tables.h", body)}
