#include "storage/blowfish.h"

#include "storage/kverror.h"

#include <cstring>

namespace kv {
namespace {

#include "storage/blowfish_tables.inc"

using namespace Qt::StringLiterals;

using Tables = Blowfish::Tables;

#if defined(__GNUC__)
#define KV_FORCE_INLINE inline __attribute__((always_inline))
#else
#define KV_FORCE_INLINE __forceinline
#endif

inline std::uint32_t feistel(const Tables& t, std::uint32_t x) {
    return ((t.s[0][x >> 24] + t.s[1][(x >> 16) & 0xFF]) ^ t.s[2][(x >> 8) & 0xFF]) +
           t.s[3][x & 0xFF];
}

// N independent blocks side by side: the rounds of one block form a long
// dependency chain, and interleaving several chains keeps the core busy.
// With N == 1 this is the plain block function. On return l holds the left
// output half and r the right one.
template <int N>
KV_FORCE_INLINE void encryptBlocks(const Tables& t, std::uint32_t* l, std::uint32_t* r) {
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        l[k] ^= t.p[0];
#pragma GCC unroll 8
    for (int i = 1; i < 17; i += 2) {
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            r[k] ^= feistel(t, l[k]) ^ t.p[i];
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            l[k] ^= feistel(t, r[k]) ^ t.p[i + 1];
    }
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        const std::uint32_t left = r[k] ^ t.p[17];
        r[k] = l[k];
        l[k] = left;
    }
}

inline std::uint32_t loadBE(const unsigned char* b) {
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
           std::uint32_t(b[3]);
}

inline void storeBE(unsigned char* b, std::uint32_t v) {
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}

constexpr int kDecipherLanes = 8;

} // namespace

void secureWipe(void* data, std::size_t size) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (size--)
        *p++ = 0;
#if defined(__GNUC__)
    // Keeps the compiler from treating the stores as dead.
    __asm__ __volatile__("" : : "r"(data) : "memory");
#endif
}

void Blowfish::checkKeyLength(qsizetype length) {
    if (length < kMinKeyLength || length > kMaxKeyLength)
        throw KvError(u"Blowfish: Key must be between 1 and 56 bytes long"_s);
}

Blowfish::Blowfish(QByteArrayView key) {
    checkKeyLength(key.size());

    std::memcpy(m_tables.p, kInitialP, sizeof m_tables.p);
    std::memcpy(m_tables.s, kInitialS, sizeof m_tables.s);

    const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
    const qsizetype length = key.size();
    qsizetype pos = 0;
    for (std::uint32_t& word : m_tables.p) {
        std::uint32_t data = 0;
        for (int i = 0; i < 4; ++i) {
            data = data << 8 | bytes[pos];
            pos = (pos + 1) % length;
        }
        word ^= data;
    }

    std::uint32_t l = 0;
    std::uint32_t r = 0;
    for (int i = 0; i < 18; i += 2) {
        encryptBlocks<1>(m_tables, &l, &r);
        m_tables.p[i] = l;
        m_tables.p[i + 1] = r;
    }
    for (auto& box : m_tables.s) {
        for (int i = 0; i < 256; i += 2) {
            encryptBlocks<1>(m_tables, &l, &r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}

Blowfish::~Blowfish() {
    secureWipe(&m_tables, sizeof m_tables);
    secureWipe(&m_register, sizeof m_register);
}

void Blowfish::encryptBlock(unsigned char block[8]) const {
    std::uint32_t l = loadBE(block);
    std::uint32_t r = loadBE(block + 4);
    encryptBlocks<1>(m_tables, &l, &r);
    storeBE(block, l);
    storeBE(block + 4, r);
}

void Blowfish::encipherCfb8(unsigned char* data, std::size_t size) {
    // Every byte waits for the block of the previous cipher byte, so this
    // loop runs at the latency of one block. The register's upper word holds
    // older cipher bytes only: computing it from the previous words (not
    // from the new byte) lets the first round start before the previous
    // block has finished.
    const Tables& t = m_tables;
    std::uint32_t high = static_cast<std::uint32_t>(m_register >> 32);
    std::uint32_t low = static_cast<std::uint32_t>(m_register);
    for (std::size_t i = 0; i < size; ++i) {
        std::uint32_t l = high;
        std::uint32_t r = low;
        encryptBlocks<1>(t, &l, &r);
        const unsigned char c = data[i] ^ static_cast<unsigned char>(l >> 24);
        data[i] = c;
        high = high << 8 | low >> 24;
        low = low << 8 | c;
    }
    m_register = std::uint64_t(high) << 32 | low;
}

void Blowfish::decipherCfb8(unsigned char* data, std::size_t size) {
    // The register of each byte consists of cipher bytes already at hand, so
    // several bytes are deciphered at once; their cipher bytes are taken into
    // the registers before the plain bytes overwrite them.
    const Tables& t = m_tables;
    std::uint64_t reg = m_register;
    std::size_t i = 0;
    for (; i + kDecipherLanes <= size; i += kDecipherLanes) {
        std::uint32_t l[kDecipherLanes];
        std::uint32_t r[kDecipherLanes];
        for (int k = 0; k < kDecipherLanes; ++k) {
            l[k] = static_cast<std::uint32_t>(reg >> 32);
            r[k] = static_cast<std::uint32_t>(reg);
            reg = reg << 8 | data[i + k];
        }
        encryptBlocks<kDecipherLanes>(t, l, r);
        for (int k = 0; k < kDecipherLanes; ++k)
            data[i + k] ^= static_cast<unsigned char>(l[k] >> 24);
    }
    for (; i < size; ++i) {
        std::uint32_t l = static_cast<std::uint32_t>(reg >> 32);
        std::uint32_t r = static_cast<std::uint32_t>(reg);
        encryptBlocks<1>(t, &l, &r);
        const unsigned char c = data[i];
        data[i] = c ^ static_cast<unsigned char>(l >> 24);
        reg = reg << 8 | c;
    }
    m_register = reg;
}

} // namespace kv
