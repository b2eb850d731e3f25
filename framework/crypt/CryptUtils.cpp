/*
 * Computes MD5 and CRC-32 checksums, packs and unpacks .lzma files, and encrypts bytes or strings
 * with Triple DES or AES in CBC mode. Both LZMA directions prepare a coder and hand it to Pump,
 * which fills a temporary file that FinishOutput renames over the target, so a failed run leaves
 * the old target in place. The asynchronous calls give the same functions to LZMAThread. String
 * encryption masks the bytes, runs a cipher and encodes the result as Base64; decryption undoes
 * these steps in reverse order.
 */
#include "framework/crypt/CryptUtils.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <lzma.h>
#include <openssl/evp.h>

#include "engine/platform/Base64.h"
#include "engine/runtime/Debug.h"
#include "framework/crypt/LZMAThread.h"

namespace NORVA {
namespace {
namespace fs = std::filesystem;
using Bytes = CryptUtils::Bytes;

// The buffer size, 1 MiB, for Pump and Md5FromFile, which work through a file in pieces and so
// need no more memory for a large one.
constexpr size_t kChunk = size_t{1} << 20;
// 4 MiB, or 0x00400000. CompressFileLZMA writes the same value by hand into its header and
// IsLZMACompressFile tests for it, so all three have to change together.
constexpr uint32_t kDictionary = uint32_t{1} << 22;
constexpr int kPreset = 6;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const std::string& path, const char* mode) { return File(std::fopen(path.c_str(), mode)); }

void LogError(const std::string& text) { engine::Debug::LogError("CryptUtils: " + text); }

// Writes two uppercase digits for each byte, high half first, and keeps leading zeros: 0x0A
// becomes "0A".
std::string Hex(const unsigned char* digest, unsigned size) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(size * 2);
    for (unsigned i = 0; i < size; ++i) {
        out.push_back(kDigits[digest[i] >> 4]);
        out.push_back(kDigits[digest[i] & 15]);
    }
    return out;
}

// Good for one digest: Hex() finalises the context, so neither Add nor a second Hex() may follow
// it.
struct Md5Context {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    Md5Context() { EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr); }
    void Add(const void* data, size_t size) { EVP_DigestUpdate(ctx.get(), data, size); }
    std::string Hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned size = 0;
        EVP_DigestFinal_ex(ctx.get(), digest, &size);
        // The member function hides the free one of the same name, hence the full qualification.
        return ::NORVA::Hex(digest, size);
    }
};

// Takes and returns the running register without the final inversion, so calls can be chained over
// pieces of data. The caller supplies the start value 0xFFFFFFFF and inverts the last result.
uint32_t CrcUpdate(uint32_t crc, const uint8_t* data, size_t size) {
    const auto& table = CryptUtils::crcTable();
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// An empty file is a success with no bytes. After a read error, out may hold the part read so far,
// so it is to be used only when the result is true.
bool ReadFile(const std::string& path, Bytes& out) {
    File f = Open(path, "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    return !std::ferror(f.get());
}

// The bytes are laid out lowest first whatever the machine's own order, so the text is the same on
// every platform: 1 becomes 01 00 00 00 and then "AQAAAA==".
std::string Base64Of32(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                          static_cast<uint8_t>(u >> 24)};
    return engine::Base64Encode(b, 4);
}

// A file next to `target` that is renamed over it once complete.
std::string TemporaryNextTo(const std::string& target) {
    // Shared by all threads, hence atomic. The counter separates calls within one process, and the
    // random number makes a clash with another process unlikely.
    static std::atomic<uint64_t> counter{0};
    std::random_device rd;
    return target + ".part-" + std::to_string(rd()) + "-" + std::to_string(++counter);
}

// Takes over both the open file and its temporary path: on return the file is closed, and temp has
// either become outFile or been put up for removal.
bool FinishOutput(File& out, const std::string& temp, const std::string& outFile, std::string& error) {
    // Buffered bytes may fail to reach the disk only now, so the flush has to be checked before
    // the old target is replaced.
    const bool flushed = std::fflush(out.get()) == 0 && !std::ferror(out.get());
    // Closed before the rename and the removal, because some platforms refuse both on an open
    // file.
    out.reset();
    std::error_code ec;
    if (!flushed) {
        error = "cannot write " + outFile;
    } else {
        fs::rename(temp, outFile, ec);
        if (!ec) return true;
        error = "cannot replace " + outFile + ": " + ec.message();
    }
    fs::remove(temp, ec);
    return false;
}

const char* LzmaMessage(lzma_ret r) {
    switch (r) {
        case LZMA_MEM_ERROR: return "out of memory";
        case LZMA_MEMLIMIT_ERROR: return "the dictionary is over the limit";
        case LZMA_FORMAT_ERROR: return "not an LZMA file";
        case LZMA_OPTIONS_ERROR: return "unsupported LZMA properties";
        case LZMA_DATA_ERROR: return "corrupt LZMA data";
        case LZMA_BUF_ERROR: return "the LZMA stream ends too soon";
        default: return "LZMA coder error";
    }
}

// Runs the coder over the whole input file into the output file.
bool Pump(lzma_stream& strm, std::FILE* in, std::FILE* out, std::string& error, bool& trailing) {
    // The coder, not this loop, decides when the work is over. Encoding ends after the input is
    // used up and LZMA_FINISH has been given; decoding can end earlier, where the stream itself
    // stops.
    std::vector<uint8_t> inBuf(kChunk), outBuf(kChunk);
    lzma_action action = LZMA_RUN;
    strm.avail_in = 0;
    trailing = false;
    while (true) {
        // Refills only when the coder has used up its input. A call may stop because the output
        // buffer is full, and the rest of the input must then be offered again.
        if (strm.avail_in == 0 && action == LZMA_RUN) {
            strm.next_in = inBuf.data();
            strm.avail_in = std::fread(inBuf.data(), 1, inBuf.size(), in);
            if (std::ferror(in)) {
                error = "cannot read the input";
                return false;
            }
            // An empty read without an error is the end of the file. From here on the action stays
            // LZMA_FINISH and nothing more is read.
            if (strm.avail_in == 0) action = LZMA_FINISH;
        }
        // The whole buffer can be reused on each pass because everything produced is written out
        // below, before the result code is looked at.
        strm.next_out = outBuf.data();
        strm.avail_out = outBuf.size();
        const lzma_ret r = lzma_code(&strm, action);
        const size_t produced = outBuf.size() - strm.avail_out;
        if (produced && std::fwrite(outBuf.data(), 1, produced, out) != produced) {
            error = "cannot write the output";
            return false;
        }
        if (r == LZMA_STREAM_END) {
            // Bytes left after the stream's end: data past its size.
            trailing = strm.avail_in > 0 || (action == LZMA_RUN && std::fgetc(in) != EOF);
            return true;
        }
        // LZMA_OK means there is more to do. A file that was cut off ends up here with
        // LZMA_BUF_ERROR, since after LZMA_FINISH the decoder can make no further progress.
        if (r != LZMA_OK) {
            error = LzmaMessage(r);
            return false;
        }
    }
}

// Frees the coder's memory on every return path. It holds a reference, so it must be declared
// after the stream and not outlive it.
struct StreamGuard {
    lzma_stream& s;
    ~StreamGuard() { lzma_end(&s); }
};

}  // namespace

// The lookup table of the common reflected CRC-32, built on first use; the language makes the
// initialisation of a local static thread-safe.
const std::array<uint32_t, 256>& CryptUtils::crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // One step for each bit, lowest first. Index 128 shifts down to 1 in seven steps, and
            // the eighth turns it into 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

std::string CryptUtils::Md5(const Bytes& bytes) {
    Md5Context md5;
    md5.Add(bytes.data(), bytes.size());
    return md5.Hex();
}

std::string CryptUtils::Md5(const std::string& text) {
    Md5Context md5;
    md5.Add(text.data(), text.size());
    return md5.Hex();
}

// Returns an empty string on failure, which cannot be mistaken for a digest, because a real one
// has 32 digits.
std::string CryptUtils::Md5FromFile(const std::string& filePath) {
    File f = Open(filePath, "rb");
    if (!f) {
        LogError("cannot read " + filePath);
        return "";
    }
    Md5Context md5;
    std::vector<uint8_t> buf(kChunk);
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f.get())) > 0) md5.Add(buf.data(), n);
    // Without this check a read that broke off would give a valid-looking digest of only part of
    // the file.
    if (std::ferror(f.get())) {
        LogError("cannot read " + filePath);
        return "";
    }
    return md5.Hex();
}

// The result is the usual unsigned checksum seen as signed, so it can be negative: "123456789"
// gives 0xCBF43926, which is -873187034. Empty input gives 0.
int32_t CryptUtils::CRC32(const Bytes& bytes) {
    return static_cast<int32_t>(~CrcUpdate(0xFFFFFFFFu, bytes.data(), bytes.size()));
}

int32_t CryptUtils::CRC32(const std::string& text) { return CRC32(TextBytes(text)); }

// Loads the whole file into memory, unlike Md5FromFile. Failure gives 0, which is also the
// checksum of an empty file, so only the log tells the two apart.
int32_t CryptUtils::CRC32FromFile(const std::string& filePath) {
    Bytes bytes;
    if (!ReadFile(filePath, bytes)) {
        LogError("cannot read " + filePath);
        return 0;
    }
    return CRC32(bytes);
}

std::string CryptUtils::CRC32Base64(const Bytes& bytes) { return Base64Of32(CRC32(bytes)); }
std::string CryptUtils::CRC32Base64(const std::string& text) { return Base64Of32(CRC32(text)); }
std::string CryptUtils::CRC32Base64FromFile(const std::string& filePath) { return Base64Of32(CRC32FromFile(filePath)); }

// Compares the first four bytes with those that CompressFileLZMA writes. An .lzma file made with
// other properties or another dictionary size gives false, as does a file shorter than four bytes.
bool CryptUtils::IsLZMACompressFile(const std::string& filePath) {
    File f = Open(filePath, "rb");
    if (!f) {
        LogError("cannot read " + filePath);
        return false;
    }
    uint8_t head[4] = {0, 0, 0, 0};
    if (std::fread(head, 1, 4, f.get()) != 4) return false;
    return head[0] == 0x5D && head[1] == 0x00 && head[2] == 0x00 && head[3] == 0x40;
}

bool CryptUtils::CompressFileLZMA(const std::string& inFile, const std::string& outFile, std::string& error) {
    File in = Open(inFile, "rb");
    if (!in) {
        error = "cannot read " + inFile;
        return false;
    }
    std::error_code ec;
    const uintmax_t size = fs::file_size(inFile, ec);
    if (ec) {
        error = "cannot read " + inFile;
        return false;
    }
    lzma_options_lzma opt;
    // The preset fills in the search settings; the fields that the header describes are then set
    // by hand so that they match it.
    lzma_lzma_preset(&opt, kPreset);
    opt.dict_size = kDictionary;
    opt.lc = 3;
    opt.lp = 0;
    opt.pb = 2;
    // With no flags the encoder writes no end marker, so a decoder learns where the data stops
    // from the size in the header.
    opt.ext_flags = 0;
    lzma_set_ext_size(opt, static_cast<uint64_t>(size));
    // The raw encoder emits no header of its own, which is why the 13 bytes are written separately
    // below.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream strm = LZMA_STREAM_INIT;
    StreamGuard guard{strm};
    if (lzma_raw_encoder(&strm, filters) != LZMA_OK) {
        error = "cannot start the LZMA encoder";
        return false;
    }
    const std::string temp = TemporaryNextTo(outFile);
    File out = Open(temp, "wb");
    if (!out) {
        error = "cannot write " + outFile;
        return false;
    }
    // 0x5D packs the properties set above as (pb * 5 + lp) * 9 + lc = (2 * 5 + 0) * 9 + 3 = 93.
    // The next four bytes are the dictionary size, lowest byte first: 00 00 40 00 is 4 MiB.
    uint8_t header[13] = {0x5D, 0x00, 0x00, 0x40, 0x00};
    // The uncompressed size fills the last eight bytes, lowest first: 300 is 0x12C, so header[5]
    // is 0x2C, header[6] is 0x01 and the rest are 0.
    for (int i = 0; i < 8; ++i) header[5 + i] = static_cast<uint8_t>(static_cast<uint64_t>(size) >> (8 * i));
    bool trailing = false;
    if (std::fwrite(header, 1, sizeof header, out.get()) != sizeof header) {
        error = "cannot write " + outFile;
    } else if (Pump(strm, in.get(), out.get(), error, trailing)) {
        // The input is closed first so that the rename also works where an open file cannot be
        // replaced and both paths are the same.
        in.reset();
        return FinishOutput(out, temp, outFile, error);
    }
    // A failed header write and a failed Pump both arrive here; the file is closed before it is
    // deleted.
    out.reset();
    fs::remove(temp, ec);
    return false;
}

bool CryptUtils::DecompressFileLZMA(const std::string& inFile, const std::string& outFile, std::string& error) {
    File in = Open(inFile, "rb");
    if (!in) {
        error = "cannot read " + inFile;
        return false;
    }
    // The header is parsed here only to check its limits before the decoder allocates memory or an
    // output file is created.
    uint8_t header[13];
    if (std::fread(header, 1, sizeof header, in.get()) != sizeof header) {
        error = inFile + " is too short for an LZMA header";
        return false;
    }
    uint32_t dict = 0;
    for (int i = 0; i < 4; ++i) dict |= uint32_t{header[1 + i]} << (8 * i);
    uint64_t rawSize = 0;
    for (int i = 0; i < 8; ++i) rawSize |= uint64_t{header[5 + i]} << (8 * i);
    const auto size = static_cast<int64_t>(rawSize);
    // -1, eight bytes of 0xFF, means the size is unknown and the stream carries an end marker.
    // Anything lower has no meaning in the format.
    if (size < -1) {
        error = inFile + ": the uncompressed size " + std::to_string(size) + " is not valid";
        return false;
    }
    if (size > s_MaxUnpackedSize) {
        error = inFile + ": the uncompressed size " + std::to_string(size) + " is over the limit";
        return false;
    }
    if (dict > s_MaxDictionarySize) {
        error = inFile + ": the dictionary of " + std::to_string(dict) + " bytes is over the limit";
        return false;
    }
    lzma_stream strm = LZMA_STREAM_INIT;
    StreamGuard guard{strm};
    // UINT64_MAX switches off the library's own memory limit; the dictionary check above takes its
    // place.
    if (lzma_alone_decoder(&strm, UINT64_MAX) != LZMA_OK) {
        error = "cannot start the LZMA decoder";
        return false;
    }
    // The header goes through the decoder too: it checks the properties.
    std::rewind(in.get());
    const std::string temp = TemporaryNextTo(outFile);
    File out = Open(temp, "wb");
    if (!out) {
        error = "cannot write " + outFile;
        return false;
    }
    bool trailing = false;
    std::error_code ec;
    if (Pump(strm, in.get(), out.get(), error, trailing)) {
        // A stated size must equal the number of bytes produced. With -1 there is nothing to
        // compare against.
        if (size >= 0 && strm.total_out != static_cast<uint64_t>(size)) {
            error = inFile + ": the stream does not hold its stated size";
        } else if (trailing) {
            error = inFile + ": data runs past the stream's size";
        } else {
            in.reset();
            return FinishOutput(out, temp, outFile, error);
        }
    } else {
        // Pump does not know the file names, so the input's name is put in front of its message
        // here.
        error = inFile + ": " + error;
    }
    out.reset();
    fs::remove(temp, ec);
    return false;
}

// For callers that need only success or failure; the reason goes to the log.
bool CryptUtils::CompressFileLZMA(const std::string& inFile, const std::string& outFile) {
    std::string error;
    if (CompressFileLZMA(inFile, outFile, error)) return true;
    LogError(error);
    return false;
}

bool CryptUtils::DecompressFileLZMA(const std::string& inFile, const std::string& outFile) {
    std::string error;
    if (DecompressFileLZMA(inFile, outFile, error)) return true;
    LogError(error);
    return false;
}

namespace {
using Operation = bool (*)(const std::string&, const std::string&, std::string&);

// op is a plain function pointer and the paths arrive as arguments of the lambda, so it captures
// no reference to the caller's strings.
void RunAsync(Operation op, const std::string& inFile, const std::string& outFile, const std::string& key,
              CryptUtils::OutcomeCallback onOutcome) {
    LZMAThread::Create(
        key,
        [op](const std::array<std::string, 2>& paths, std::string& error) { return op(paths[0], paths[1], error); },
        std::move(onOutcome), inFile, outFile);
}

// Adapts a callback that wants only the key by dropping the other two arguments, so it cannot tell
// success from failure. An empty callback stays null, because a wrapper around it would look
// callable and then call nothing.
CryptUtils::OutcomeCallback Plain(CryptUtils::FinishedCallback cb) {
    if (!cb) return nullptr;
    return [cb = std::move(cb)](const std::string& key, bool, const std::string&) { cb(key); };
}
}  // namespace

void CryptUtils::CompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                      OutcomeCallback onOutcome) {
    // Both file functions are overloaded; the cast picks the version that returns its error text.
    RunAsync(static_cast<Operation>(&CryptUtils::CompressFileLZMA), inFile, outFile, key, std::move(onOutcome));
}
void CryptUtils::DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                        OutcomeCallback onOutcome) {
    RunAsync(static_cast<Operation>(&CryptUtils::DecompressFileLZMA), inFile, outFile, key, std::move(onOutcome));
}
void CryptUtils::CompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                      FinishedCallback onFinished) {
    // Plain returns an OutcomeCallback, so this picks the other overload and does not call itself.
    CompressFileLZMAAsyn(inFile, outFile, key, Plain(std::move(onFinished)));
}
void CryptUtils::DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                        FinishedCallback onFinished) {
    DecompressFileLZMAAsyn(inFile, outFile, key, Plain(std::move(onFinished)));
}

// ---- ciphers ----

namespace {
// Runs one complete CBC operation with the library's default padding. Each failure is logged and
// gives an empty result.
Bytes Cipher(const EVP_CIPHER* cipher, bool encrypt, const Bytes& data, const std::string& key, const std::string& iv,
             const char* name) {
    // The library takes bare pointers and reads as many bytes as the cipher needs, so a short key
    // or vector would be read past its end.
    if (static_cast<int>(key.size()) != EVP_CIPHER_get_key_length(cipher) ||
        static_cast<int>(iv.size()) != EVP_CIPHER_get_iv_length(cipher)) {
        LogError(std::string(name) + ": the key or initialisation vector has the wrong length");
        return {};
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // Padding adds between one byte and a whole block: 16 bytes under AES become 32, which needs a
    // full block of extra room.
    Bytes out(data.size() + static_cast<size_t>(EVP_CIPHER_get_block_size(cipher)) + 1);
    int n1 = 0, n2 = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    const bool ok = EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) == 1 &&
                    EVP_CipherUpdate(ctx.get(), out.data(), &n1, data.data(), static_cast<int>(data.size())) == 1 &&
                    EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) == 1;
    if (!ok) {
        LogError(std::string(name) + (encrypt ? ": encryption failed" : ": bad data or padding"));
        return {};
    }
    // The final call writes after the n1 bytes of the update, so the two counts together are the
    // real length.
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

// The fixed masks of the two string cipher pairs: even positions, odd positions.
constexpr uint8_t kMaskC[2] = {0x5A, 0xA5};
constexpr uint8_t kMaskT[2] = {0x3C, 0xC3};

// XOR with the same mask restores the bytes, so one function serves both directions. With kMaskC,
// "AB" (0x41, 0x42) becomes 0x1B, 0xE7.
void Mask(Bytes& bytes, const uint8_t (&mask)[2]) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= mask[i & 1];
}

using BareCipher = Bytes (*)(const Bytes&, const std::string&, const std::string&);

std::string EncryptWith(BareCipher cipher, const uint8_t (&mask)[2], const std::string& content, const std::string& pw,
                        const std::string& iv) {
    Bytes bytes = TextBytes(content);
    Mask(bytes, mask);
    Bytes sealed = cipher(bytes, pw, iv);
    // Padding makes real ciphertext at least one block long, so an empty result can only mean that
    // the cipher failed.
    if (sealed.empty()) return "";
    return engine::Base64Encode(sealed);
}

std::string DecryptWith(BareCipher cipher, const uint8_t (&mask)[2], const std::string& content, const std::string& pw,
                        const std::string& iv) {
    auto sealed = engine::Base64Decode(content);
    if (!sealed || sealed->empty()) {
        LogError("the text to decrypt is not Base64");
        return "";
    }
    Bytes bytes = cipher(*sealed, pw, iv);
    // The mask was applied before encryption, so it comes off after decryption. If the cipher
    // failed there are no bytes to change, and the result is an empty string.
    Mask(bytes, mask);
    return std::string(bytes.begin(), bytes.end());
}

// Matches exactly, including case. An unknown name gives false and leaves type untouched.
bool ParseType(const std::string& name, EncryptType& type) {
    if (name == "C") type = EncryptType::C;
    else if (name == "T") type = EncryptType::T;
    else if (name == "N") type = EncryptType::N;
    else return false;
    return true;
}
}  // namespace

Bytes CryptUtils::TripleDESEncrypt(const Bytes& d, const std::string& k, const std::string& iv) {
    return Cipher(EVP_des_ede3_cbc(), true, d, k, iv, "TripleDES");
}
Bytes CryptUtils::TripleDESDecrypt(const Bytes& d, const std::string& k, const std::string& iv) {
    return Cipher(EVP_des_ede3_cbc(), false, d, k, iv, "TripleDES");
}

namespace {
const EVP_CIPHER* AesFor(size_t keySize) {
    switch (keySize) {
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        // Other lengths choose AES-128 as well; unless the key has 16 bytes, Cipher then rejects
        // it. A 20-byte key is logged and gives an empty result.
        default: return EVP_aes_128_cbc();
    }
}
}  // namespace

Bytes CryptUtils::AESEncrypt(const Bytes& d, const std::string& k, const std::string& iv) {
    return Cipher(AesFor(k.size()), true, d, k, iv, "AES");
}
Bytes CryptUtils::AESDecrypt(const Bytes& d, const std::string& k, const std::string& iv) {
    return Cipher(AesFor(k.size()), false, d, k, iv, "AES");
}

std::string CryptUtils::EncryptC(const std::string& c, const std::string& pw, const std::string& iv) {
    return EncryptWith(&TripleDESEncrypt, kMaskC, c, pw, iv);
}
std::string CryptUtils::DecryptC(const std::string& c, const std::string& pw, const std::string& iv) {
    return DecryptWith(&TripleDESDecrypt, kMaskC, c, pw, iv);
}
std::string CryptUtils::EncryptT(const std::string& c, const std::string& pw, const std::string& iv) {
    return EncryptWith(&AESEncrypt, kMaskT, c, pw, iv);
}
std::string CryptUtils::DecryptT(const std::string& c, const std::string& pw, const std::string& iv) {
    return DecryptWith(&AESDecrypt, kMaskT, c, pw, iv);
}

// N hands the text back unchanged and ignores the password and vector.
std::string CryptUtils::Encrypt(const std::string& c, const std::string& pw, const std::string& iv, EncryptType t) {
    switch (t) {
        case EncryptType::C: return EncryptC(c, pw, iv);
        case EncryptType::T: return EncryptT(c, pw, iv);
        case EncryptType::N: return c;
    }
    // Reached only by a value outside the three enumerators, such as one cast from a number.
    return "";
}
std::string CryptUtils::Decrypt(const std::string& c, const std::string& pw, const std::string& iv, EncryptType t) {
    switch (t) {
        case EncryptType::C: return DecryptC(c, pw, iv);
        case EncryptType::T: return DecryptT(c, pw, iv);
        case EncryptType::N: return c;
    }
    return "";
}
std::string CryptUtils::Encrypt(const std::string& c, const std::string& pw, const std::string& iv,
                                const std::string& encryptType) {
    EncryptType t;
    // t has no value until ParseType succeeds; the conditional keeps it from being read for an
    // unknown name, which gives an empty string.
    return ParseType(encryptType, t) ? Encrypt(c, pw, iv, t) : "";
}
std::string CryptUtils::Decrypt(const std::string& c, const std::string& pw, const std::string& iv,
                                const std::string& decryptType) {
    EncryptType t;
    return ParseType(decryptType, t) ? Decrypt(c, pw, iv, t) : "";
}

}  // namespace NORVA
