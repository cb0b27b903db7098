"""Hexadecimal digits of pi's fractional part, from Machin's formula in exact integers."""


def _arctan_inverse(x: int, one: int) -> int:
    """arctan(1/x) scaled by `one`, summed until the terms vanish."""
    power = one // x
    total = power
    x_squared = x * x
    k = 1
    while power:
        power //= x_squared
        term = power // (2 * k + 1)
        total += -term if k % 2 else term
        k += 1
    return total


def fraction_hex_digits(count: int) -> str:
    """The first `count` hexadecimal digits of pi after the point, upper case."""
    guard = 16
    one = 1 << (4 * (count + guard))
    pi = 16 * _arctan_inverse(5, one) - 4 * _arctan_inverse(239, one)
    fraction = pi - 3 * one
    digits = fraction >> (4 * guard)
    return format(digits, "0{}X".format(count))


def fraction_words(count: int) -> list[int]:
    """The first `count` 32-bit words of pi's fractional part, most significant digit first."""
    digits = fraction_hex_digits(8 * count)
    return [int(digits[8 * i: 8 * i + 8], 16) for i in range(count)]
