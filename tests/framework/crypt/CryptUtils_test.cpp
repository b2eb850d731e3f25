/*
 * Checks the digests, ciphers and LZMA file handling of CryptUtils against known values and
 * against the openssl and xz command-line tools. Inputs come from fixed strings or a seeded text
 * generator, pass through files in a temporary folder, and are compared byte for byte after the
 * round trip. Failures are judged by the returned value, by the captured error log and by which
 * files remain. The last tests run the unpacking and packing on worker threads, whose results
 * arrive as the engine is stepped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/EngineTest.h"
#include "fixtures/StepUntil.h"
#include "fixtures/TempFolder.h"
#include "framework/crypt/CryptUtils.h"
#include "framework/crypt/LZMAThread.h"

using NORVA::CryptUtils;
using NORVA::EncryptType;
using Bytes = CryptUtils::Bytes;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, so file counts taken in it see just what that test wrote. The
// helpers turn text into bytes, count logged errors, make sample data and run shell commands.
class CryptUtilsTest : public EngineTest {
protected:
    TempFolder mDir{"crypt"};

    static Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
    // Counts captured error lines that contain the text; an empty text matches any error.
    static int Errors(const char* needle) { return engine::Debug::CountContaining(engine::LogLevel::Error, needle); }
    // Text that packs well but is not trivial: words drawn from a seeded source.
    static std::string Sample(size_t size, unsigned seed = 7) {
        // Words are appended until the size is reached and then cut to it, so size 0 gives an
        // empty string. The generator's sequence is fixed by the standard and the remainder picks
        // the word directly, so a seed gives the same text on each platform.
        static const char* kWords[] = {"horse ", "princess ", "saddle ", "ribbon ", "carrot ", "stable ", "\n"};
        std::mt19937 rng(seed);
        std::string s;
        while (s.size() < size) s += kWords[rng() % 7];
        s.resize(size);
        return s;
    }
    // True when the shell reports exit status 0. Error output is thrown away, so a tool that is
    // not installed shows up simply as false.
    static bool Run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }
};

TEST_F(CryptUtilsTest, DigestsOfKnownInputs) {
    struct Case {
        std::string text;
        const char* md5;
        // The checksum is returned as a signed number, so one with its top bit set is negative:
        // 0xCBF43926 for "123456789" appears as -873187034.
        int32_t crc;
        const char* crc64;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E", 0, "AAAAAA=="},
        {"abc", "900150983CD24FB0D6963F7D28E17F72", 891568578, "wkEkNQ=="},
        {"123456789", "25F9E794323B453885F5181F1B624D0B", -873187034, "Jjn0yw=="},
    };
    // Text, byte and file variants have to agree on the same input, the empty one included.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CryptUtils::Md5(c.text), c.md5);
        EXPECT_EQ(CryptUtils::Md5(B(c.text)), c.md5);
        EXPECT_EQ(CryptUtils::CRC32(c.text), c.crc);
        EXPECT_EQ(CryptUtils::CRC32Base64(B(c.text)), c.crc64);
        const std::string file = mDir / "digest.bin";
        TempFolder::Write(file, c.text);
        EXPECT_EQ(CryptUtils::Md5FromFile(file), c.md5);
        EXPECT_EQ(CryptUtils::CRC32FromFile(file), c.crc);
        EXPECT_EQ(CryptUtils::CRC32Base64FromFile(file), c.crc64);
    }
    // Entry 0 of such a table is zero whatever the polynomial, so entry 1 is the first that pins
    // it down.
    EXPECT_EQ(CryptUtils::crcTable()[1], 0x77073096u);
    EXPECT_EQ(CryptUtils::crcTable()[255], 0x2D02EF8Du);
    // UTF-8 text hashes as its bytes.
    EXPECT_EQ(CryptUtils::Md5(std::string("\xE9\xA9\xAC")), CryptUtils::Md5(Bytes{0xE9, 0xA9, 0xAC}));
}

// A missing file and an empty one both give the checksum 0, so the logged error is what tells them
// apart. The five calls must log one "cannot read" each, and the failed pack and unpack must not
// leave an output file.
TEST_F(CryptUtilsTest, MissingFilesGiveEmptyResultsAndAnError) {
    const std::string missing = mDir / "missing.bin";
    EXPECT_EQ(CryptUtils::Md5FromFile(missing), "");
    EXPECT_EQ(CryptUtils::CRC32FromFile(missing), 0);
    EXPECT_FALSE(CryptUtils::IsLZMACompressFile(missing));
    EXPECT_FALSE(CryptUtils::DecompressFileLZMA(missing, mDir / "out"));
    EXPECT_FALSE(CryptUtils::CompressFileLZMA(missing, mDir / "out"));
    EXPECT_FALSE(fs::exists(mDir / "out"));
    EXPECT_EQ(Errors("cannot read"), 5);
}

TEST_F(CryptUtilsTest, CipherPairsRoundTrip) {
    const std::string text = "Princess \xE5\x85\xAC\xE4\xB8\xBB and her horse";
    // Triple DES takes a 24-byte key and an 8-byte vector. The AES string has 16 bytes and doubles
    // as the vector; lengthened by 8 or 16 it gives the 24 and 32-byte keys tried in the loop.
    const std::string des = "0123456789abcdefghijklmn", aes = "0123456789abcdef";
    std::string c = CryptUtils::Encrypt(text, des, "12345678", EncryptType::C);
    EXPECT_NE(c, "");
    EXPECT_NE(c, text);
    EXPECT_EQ(CryptUtils::Decrypt(c, des, "12345678", "C"), text);
    for (const std::string& key : {aes, aes + "01234567", aes + aes}) {
        std::string t = CryptUtils::EncryptT(text, key, aes);
        EXPECT_EQ(CryptUtils::DecryptT(t, key, aes), text) << key.size();
    }
    EXPECT_EQ(CryptUtils::Encrypt(text, "", "", EncryptType::N), text);
    EXPECT_EQ(CryptUtils::Decrypt(text, "", "", "N"), text);
    // An unknown type gives empty text, whether it comes as an enum value or as a string.
    EXPECT_EQ(CryptUtils::Encrypt(text, des, "12345678", static_cast<EncryptType>(9)), "");
    EXPECT_EQ(CryptUtils::Encrypt(text, des, "12345678", "9"), "");
}

TEST_F(CryptUtilsTest, BadKeysAndPaddingGiveEmptyText) {
    const std::string aes = "0123456789abcdef";
    EXPECT_EQ(CryptUtils::EncryptT("x", "short", aes), "");
    EXPECT_EQ(Errors("wrong length"), 1);
    // Decrypting with a wrong key can pass the padding check by chance, about once in 256 tries.
    // Text and keys are fixed here, so the outcome is the same on each run; changing them may
    // change it.
    const std::string sealed = CryptUtils::EncryptT("some text", aes, aes);
    EXPECT_EQ(CryptUtils::DecryptT(sealed, "fedcba9876543210", aes), "");  // the padding check fails
    EXPECT_EQ(CryptUtils::DecryptT("not base64!", aes, aes), "");
    // Fifteen bytes are not a whole number of 16-byte AES blocks, so this cannot be a ciphertext.
    EXPECT_EQ(CryptUtils::AESDecrypt(B("fifteen bytes.."), aes, aes), Bytes{});
    // Three calls fail above, but the count asks for at least two, which leaves the wording of the
    // Base64 failure open.
    EXPECT_GE(Errors("bad data or padding"), 2);
}

TEST_F(CryptUtilsTest, BareCipherStepsMatchTheCryptoTool) {
    const std::string plain = Sample(1000);
    TempFolder::Write(mDir / "plain", plain);
    struct Case {
        const char* tool;
        std::string key, iv;
        // TripleDESEncrypt and AESEncrypt share this signature, so one loop can drive both.
        Bytes (*encrypt)(const Bytes&, const std::string&, const std::string&);
    };
    const Case cases[] = {
        {"des-ede3-cbc", "0123456789abcdefghijklmn", "ivivivIV", &CryptUtils::TripleDESEncrypt},
        {"aes-128-cbc", "0123456789abcdef", "fedcba9876543210", &CryptUtils::AESEncrypt},
        {"aes-256-cbc", "0123456789abcdef0123456789abcdef", "fedcba9876543210", &CryptUtils::AESEncrypt},
    };
    auto hex = [](const std::string& s) {
        std::string h;
        char buf[3];
        // The unsigned type matters: a negative char would be widened and print more than two
        // digits. The buffer holds two digits and the terminating zero.
        for (unsigned char ch : s) {
            std::snprintf(buf, sizeof buf, "%02x", ch);
            h += buf;
        }
        return h;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const std::string out = mDir / "sealed";
        // With -K and -iv the tool uses the raw key and vector and writes bare ciphertext, without
        // a salt header. Both sides pad, so 1000 bytes become 1008: a full extra block for the
        // 8-byte cipher and 8 bytes for the 16-byte one.
        ASSERT_TRUE(Run(std::string("openssl enc -") + c.tool + " -K " + hex(c.key) + " -iv " + hex(c.iv) + " -in " +
                        (mDir / "plain") + " -out " + out));
        const std::string tool = TempFolder::Read(out);
        EXPECT_EQ(c.encrypt(B(plain), c.key, c.iv), B(tool));
    }
    EXPECT_EQ(CryptUtils::TripleDESDecrypt(CryptUtils::TripleDESEncrypt(B(plain), cases[0].key, cases[0].iv),
                                           cases[0].key, cases[0].iv),
              B(plain));
}

TEST_F(CryptUtilsTest, LzmaRoundTripsAndTheFileSignature) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{3'000'000}}) {
        SCOPED_TRACE(size);
        const std::string data = Sample(size);
        TempFolder::Write(mDir / "in", data);
        ASSERT_TRUE(CryptUtils::CompressFileLZMA(mDir / "in", mDir / "packed"));
        const std::string packed = TempFolder::Read(mDir / "packed");
        // The header has 13 bytes: one for the coding properties, four for the dictionary size and
        // eight for the unpacked size. Even an empty input must produce all of it.
        ASSERT_GE(packed.size(), 13u);
        // The length is passed because the signature contains zero bytes, which would otherwise
        // end the string early. The last four bytes are the dictionary size, low byte first:
        // 0x00400000, or 4 MiB.
        EXPECT_EQ(packed.substr(0, 5), std::string("\x5D\x00\x00\x40\x00", 5));
        uint64_t stored = 0;
        // The size is stored low byte first. For 3,000,000, which is 0x2DC6C0, the bytes are C0,
        // C6 and 2D; without the cast to uint8_t the first two could be read as negative and spoil
        // the sum.
        for (int i = 0; i < 8; ++i) stored |= uint64_t{static_cast<uint8_t>(packed[5 + i])} << (8 * i);
        EXPECT_EQ(stored, size);
        EXPECT_TRUE(CryptUtils::IsLZMACompressFile(mDir / "packed"));
        ASSERT_TRUE(CryptUtils::DecompressFileLZMA(mDir / "packed", mDir / "out"));
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
        EXPECT_TRUE(TempFolder::Read(mDir / "out") == data);
        // The tool reads our files.
        ASSERT_TRUE(Run("xz -dc --format=lzma " + (mDir / "packed") + " > " + (mDir / "tool-out")));
        EXPECT_TRUE(TempFolder::Read(mDir / "tool-out") == data);
    }
    // One file differs in the first byte and the other ends before the five signature bytes;
    // neither may count as packed.
    TempFolder::Write(mDir / "plain", std::string("\x5E\x00\x00\x40\x00", 5));
    EXPECT_FALSE(CryptUtils::IsLZMACompressFile(mDir / "plain"));
    TempFolder::Write(mDir / "short", std::string("\x5D\x00", 2));
    EXPECT_FALSE(CryptUtils::IsLZMACompressFile(mDir / "short"));
}

TEST_F(CryptUtilsTest, UnpacksTheToolsFilesAndInPlace) {
    const std::string data = Sample(size_t{4} << 20, 11);
    TempFolder::Write(mDir / "data", data);
    // An end marker and size -1, with the tool's 8 MiB and 4 MiB dictionaries.
    for (const char* dict : {"8MiB", "4MiB"}) {
        SCOPED_TRACE(dict);
        const std::string packed = mDir / "tool.lzma";
        ASSERT_TRUE(Run(std::string("xz -c --format=lzma --lzma1=preset=1,dict=") + dict + " " + (mDir / "data") +
                        " > " + packed));
        // Only the 4 MiB dictionary gives the signature of a packed file.
        EXPECT_EQ(CryptUtils::IsLZMACompressFile(packed), std::string(dict) == "4MiB");
        // Unpacking onto the input works only if the source stays intact until the result is
        // complete.
        ASSERT_TRUE(CryptUtils::DecompressFileLZMA(packed, packed));  // in = out
        EXPECT_TRUE(TempFolder::Read(packed) == data);
    }
    // The two files are "data" and "tool.lzma", the latter reused by both rounds.
    EXPECT_EQ(std::distance(fs::directory_iterator(mDir.Path()), fs::directory_iterator()), 2);  // no leftovers
}

TEST_F(CryptUtilsTest, BrokenLzmaFilesFailWithoutOutput) {
    const std::string data = Sample(200'000, 3);
    TempFolder::Write(mDir / "in", data);
    ASSERT_TRUE(CryptUtils::CompressFileLZMA(mDir / "in", mDir / "good"));
    const std::string good = TempFolder::Read(mDir / "good");
    // Overwrites bytes 5 to 12, the stored size, and leaves the packed data as it was. A size of
    // -1 means unknown and is valid, so -2 is the first value below it that has to be refused.
    auto withSize = [&](int64_t size) {
        std::string s = good;
        for (int i = 0; i < 8; ++i) s[5 + i] = static_cast<char>(static_cast<uint64_t>(size) >> (8 * i));
        return s;
    };
    std::string corrupted = good;
    // Starting at byte 40 leaves the header valid, so the damage has to be noticed while decoding.
    for (size_t i = 40; i < 400; i += 7) corrupted[i] = static_cast<char>(corrupted[i] ^ 0x55);
    std::string bigDictionary = good;
    // This is the highest byte of the dictionary size, so 0x40 here adds 0x40000000. Such a file
    // must be refused before that much memory is asked for.
    bigDictionary[4] = 0x40;  // 1 GiB
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The good file unpacks to 200,000 bytes. A stored size of 1000 ends too early for the data
    // and 300,000 asks for more than there is. The empty error text accepts any message, since
    // random damage can fail in different ways.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "ends too soon"},
        {"header only", good.substr(0, 10), "too short"},
        {"corrupted", corrupted, ""},
        {"size below -1", withSize(-2), "is not valid"},
        {"huge size", withSize(int64_t{1} << 40), "over the limit"},
        {"shorter size", withSize(1000), "corrupt LZMA data"},
        {"longer size", withSize(300'000), "ends too soon"},
        {"bytes after the stream", good + "extra", "past the stream's size"},
        {"huge dictionary", bigDictionary, "over the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Debug::ClearCapture();
        TempFolder::Write(mDir / "bad", c.bytes);
        // An output from before must survive a failed unpack unchanged, so the file is put there
        // first and compared afterwards.
        TempFolder::Write(mDir / "out", "previous");
        EXPECT_FALSE(CryptUtils::DecompressFileLZMA(mDir / "bad", mDir / "out"));
        EXPECT_EQ(TempFolder::Read(mDir / "out"), "previous");
        EXPECT_EQ(Errors(c.error), 1);
    }
    // The four files are "in", "good", "bad" and "out".
    EXPECT_EQ(std::distance(fs::directory_iterator(mDir.Path()), fs::directory_iterator()), 4);  // no temporaries
}

TEST_F(CryptUtilsTest, AsyncUnpacksReportOnTheMainThreadOncePerCall) {
    const std::string a = Sample(500'000, 1), b = Sample(300'000, 2);
    TempFolder::Write(mDir / "a", a);
    TempFolder::Write(mDir / "b", b);
    ASSERT_TRUE(CryptUtils::CompressFileLZMA(mDir / "a", mDir / "a.lzma"));
    ASSERT_TRUE(CryptUtils::CompressFileLZMA(mDir / "b", mDir / "b.lzma"));
    TempFolder::Write(mDir / "broken.lzma", std::string("\x5D\x00\x00\x40\x00", 5));
    std::vector<std::string> keys;
    std::vector<bool> outcomes;
    // This callback takes the key alone, while the two below also get the outcome and an error
    // text. So `outcomes` receives two entries, and one of them is true.
    CryptUtils::DecompressFileLZMAAsyn(mDir / "a.lzma", mDir / "a.out", "first",
                                       [&](const std::string& k) { keys.push_back(k); });
    CryptUtils::DecompressFileLZMAAsyn(mDir / "b.lzma", mDir / "b.out", "second",
                                       [&](const std::string& k, bool ok, const std::string&) {
                                           keys.push_back(k);
                                           outcomes.push_back(ok);
                                       });
    CryptUtils::DecompressFileLZMAAsyn(mDir / "broken.lzma", mDir / "broken.out", "third",
                                       [&](const std::string& k, bool ok, const std::string& error) {
                                           keys.push_back(k);
                                           outcomes.push_back(ok);
                                           EXPECT_NE(error, "");
                                       });
    // Each call has its own watcher object. They are counted before the first step, while none can
    // have reported yet.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<NORVA::LZMAThread>().size(), 3u);
    // A scene change while the workers run: the watchers survive it.
    engine::SceneManager::RegisterScene("Elsewhere", [] {});
    engine::SceneManager::LoadScene("Elsewhere");
    ASSERT_TRUE(StepUntil([&] { return keys.size() >= 3; }));
    // The workers may finish in any order, so the keys are sorted before comparing. The vectors
    // need no lock because the callbacks run on the main thread, during the steps.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), true), 1);
    EXPECT_TRUE(TempFolder::Read(mDir / "a.out") == a);
    EXPECT_TRUE(TempFolder::Read(mDir / "b.out") == b);
    EXPECT_FALSE(fs::exists(mDir / "broken.out"));
    // One more frame lets the finished watchers disappear and would expose a callback that fires
    // twice.
    engine::Player::Step(0.02f);
    EXPECT_EQ(engine::GameObject::Find("__LZMAThread__"), nullptr);
    EXPECT_EQ(keys.size(), 3u);
}

TEST_F(CryptUtilsTest, AResetJoinsARunningWorker) {
    // The input is large so that the worker is likely to be still busy when the reset comes.
    TempFolder::Write(mDir / "in", Sample(2'000'000, 5));
    bool called = false;
    CryptUtils::CompressFileLZMAAsyn(mDir / "in", mDir / "out", "", [&](const std::string&) { called = true; });
    engine::Player::Step(0.02f);  // the worker starts
    engine::Player::ResetAll();   // destroys the watcher, which waits for it
    // The callback belongs to the destroyed watcher, so it must not run even though the worker was
    // allowed to finish.
    EXPECT_FALSE(called);
}

}  // namespace
