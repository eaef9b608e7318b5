#pragma once
// Blowfish (16 rounds, the standard pi-derived initial tables) with 8-bit
// cipher feedback, the cipher of the file container. One object is the
// context of one operation: key schedule plus the feedback register, which
// starts at the all-zero IV and carries over between calls. The context is
// wiped when the object goes away.

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

namespace kv {

// Overwrites `size` bytes at `data` with zeros in a way the optimiser keeps.
void secureWipe(void* data, std::size_t size);

class Blowfish {
public:
    static constexpr int kMinKeyLength = 1;
    static constexpr int kMaxKeyLength = 56;

    // Throws KvError("Blowfish: Key must be between 1 and 56 bytes long")
    // for a key outside 1..56 bytes.
    explicit Blowfish(QByteArrayView key);
    // Throws the same error when `length` is not a valid key length, so a
    // caller can refuse a key before it writes anything.
    static void checkKeyLength(qsizetype length);
    ~Blowfish();
    Blowfish(const Blowfish&) = delete;
    Blowfish& operator=(const Blowfish&) = delete;

    // One 8-byte block in place.
    void encryptBlock(unsigned char block[8]) const;

    // CFB-8 in place; the feedback register continues from the previous call.
    void encipherCfb8(unsigned char* data, std::size_t size);
    void decipherCfb8(unsigned char* data, std::size_t size);

    // The key schedule: P-array and S-boxes in one block of memory.
    struct Tables {
        std::uint32_t p[18];
        std::uint32_t s[4][256];
    };

private:
    Tables m_tables;
    // The 8-byte feedback register read big-endian: the byte that leaves it
    // first is the most significant.
    std::uint64_t m_register = 0;
};

} // namespace kv
