"""The passphrase digest's initial pool: the first 2048 bits of pi's fractional part."""

from tools.tables import emit, pi

POOL_WORDS = 64


def pool_bytes() -> list[int]:
    """The first 64 fraction words of pi, each most significant byte first."""
    return [byte for word in pi.fraction_words(POOL_WORDS) for byte in word.to_bytes(4, "big")]


def sources() -> dict[str, str]:
    body = (
        "// Entry i is byte i of pi's fractional part in base 256, most significant first:\n"
        "// the first 64 fraction words of pi, each written most significant byte first.\n"
        "const std::array<std::uint8_t, 256> PhraseDigestPi = {\n"
        + emit.byte_rows(pool_bytes()) + "\n};\n"
    )
    return {"keys/phrase_digest_tables.cpp": emit.source_file("keys/phrase_digest_tables.h", body)}
