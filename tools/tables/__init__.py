"""Generators of the constant tables compiled into the ciphers and the digest."""
