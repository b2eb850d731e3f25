#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace NORVA {

class LZMAThread;

// Selects a string cipher pair: C Triple DES, T AES, N none.
enum class EncryptType { C = 1, T = 2, N = 3 };

// Static helpers: MD5 digests as upper-case hexadecimal, CRC-32 (as an
// integer or Base64 of its four little-endian bytes), whole-file LZMA-alone
// packing and unpacking (also on a worker thread whose end is reported on the
// main thread), and two string cipher pairs. Text is taken as its UTF-8 bytes.
// Failures (a missing file, malformed data, a bad key or padding) give false,
// "" or 0 and an error in the log; nothing throws.
class CryptUtils {
public:
    using Bytes = std::vector<uint8_t>;
    using LZMAThread = NORVA::LZMAThread;
    // Called on the main thread with the tag given to the call.
    using FinishedCallback = std::function<void(const std::string& key)>;
    // The same with the outcome: whether the file was written, else why not.
    using OutcomeCallback = std::function<void(const std::string& key, bool succeeded, const std::string& error)>;

    // The standard CRC-32 table (reflected polynomial 0xEDB88320).
    static const std::array<uint32_t, 256>& crcTable();

    static std::string Md5(const Bytes& bytes);
    static std::string Md5(const std::string& text);
    // The digest of the whole file, or "" (with an error) when it cannot be read.
    static std::string Md5FromFile(const std::string& filePath);

    static int32_t CRC32(const Bytes& bytes);
    static int32_t CRC32(const std::string& text);
    // 0 (with an error) when the file cannot be read.
    static int32_t CRC32FromFile(const std::string& filePath);
    static std::string CRC32Base64(const Bytes& bytes);
    static std::string CRC32Base64(const std::string& text);
    static std::string CRC32Base64FromFile(const std::string& filePath);

    // Whether the file begins with 5D 00 00 40, as every file packed here does.
    static bool IsLZMACompressFile(const std::string& filePath);
    // Packs inFile into outFile: properties (lc 3, lp 0, pb 2, 4 MiB
    // dictionary), the input's size as 8 bytes, then the LZMA stream.
    static bool CompressFileLZMA(const std::string& inFile, const std::string& outFile);
    // Unpacks an LZMA-alone file (a known size, or -1 with an end marker). The
    // output goes to a temporary file that replaces outFile only on success,
    // so inFile may equal outFile and a failure leaves outFile as it was.
    static bool DecompressFileLZMA(const std::string& inFile, const std::string& outFile);
    // The same, without logging; `error` tells why on failure. Safe on any thread.
    static bool CompressFileLZMA(const std::string& inFile, const std::string& outFile, std::string& error);
    static bool DecompressFileLZMA(const std::string& inFile, const std::string& outFile, std::string& error);

    // Run the operation on a worker thread, watched by a new "__LZMAThread__"
    // object; the callback is called on the main thread once the worker ended.
    static void CompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                     FinishedCallback onFinished);
    static void DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                       FinishedCallback onFinished);
    static void CompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                     OutcomeCallback onOutcome);
    static void DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                       OutcomeCallback onOutcome);

    // Limits on what an LZMA header may ask for: a larger uncompressed size
    // or dictionary is refused before anything is written.
    static inline int64_t s_MaxUnpackedSize = int64_t{4} << 30;
    static inline uint32_t s_MaxDictionarySize = uint32_t{256} << 20;

    // Triple DES / AES in CBC mode with PKCS7 padding; key and IV are the
    // ASCII bytes given. Empty (with an error) for a key or IV of a length the
    // cipher does not take, or, when decrypting, bad data or padding.
    static Bytes TripleDESEncrypt(const Bytes& data, const std::string& key, const std::string& iv);
    static Bytes TripleDESDecrypt(const Bytes& data, const std::string& key, const std::string& iv);
    static Bytes AESEncrypt(const Bytes& data, const std::string& key, const std::string& iv);
    static Bytes AESDecrypt(const Bytes& data, const std::string& key, const std::string& iv);
    // Masked UTF-8 bytes, encrypted, in Base64; decryption reverses the steps.
    static std::string EncryptC(const std::string& content, const std::string& pw, const std::string& iv);
    static std::string DecryptC(const std::string& content, const std::string& pw, const std::string& iv);
    static std::string EncryptT(const std::string& content, const std::string& pw, const std::string& iv);
    static std::string DecryptT(const std::string& content, const std::string& pw, const std::string& iv);
    // C and T select a pair, N returns the content, any other value "".
    static std::string Encrypt(const std::string& content, const std::string& pw, const std::string& iv,
                               EncryptType type);
    static std::string Decrypt(const std::string& content, const std::string& pw, const std::string& iv,
                               EncryptType type);
    // The type by its name ("C", "T", "N"); any other name gives "".
    static std::string Encrypt(const std::string& content, const std::string& pw, const std::string& iv,
                               const std::string& encryptType);
    static std::string Decrypt(const std::string& content, const std::string& pw, const std::string& iv,
                               const std::string& decryptType);
};

}  // namespace NORVA
