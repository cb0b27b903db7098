#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

namespace quorvane {

// Overwrites count bytes with zeros through a call the compiler cannot prove
// dead, so that keys and cipher contexts do not outlive their use in memory.
void SecureWipe(void* data, std::size_t count);

template <typename Secret>
void SecureWipe(Secret& secret) {
    static_assert(std::is_trivially_copyable_v<Secret>, "only plain values can be wiped byte by byte");
    SecureWipe(&secret, sizeof secret);
}

// The characters of a text such as a passphrase.
inline void SecureWipe(std::string& text) {
    SecureWipe(text.data(), text.size());
}

// Wipes a plain value or a text when the scope ends, on every path out of it.
template <typename Secret>
class ScopedWipe {
public:
    explicit ScopedWipe(Secret& secret) : secret_(secret) {}
    ~ScopedWipe() { SecureWipe(secret_); }
    ScopedWipe(const ScopedWipe&) = delete;
    ScopedWipe& operator=(const ScopedWipe&) = delete;

private:
    Secret& secret_;
};

}  // namespace quorvane
