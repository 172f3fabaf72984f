// Whole-file cipher helpers: what lands in the file, round trips, and failed reads and writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "engine/io/File.h"
#include "foundation/security/AESFileUtil.h"
#include "foundation/security/AESUtil.h"
#include "foundation/security/DESFileUtil.h"
#include "foundation/security/DESUtil.h"

using namespace VornPlugin::Security;

namespace {

// Runs the AES and DES file helpers on real files in a folder that is made afresh for the test and
// removed after it. The tests mostly cross two layers: a helper writes and Slurp looks at the raw
// bytes, or Put places bytes and a helper reads them, so writing and reading cannot be wrong in
// the same way unnoticed. The failure test also arms engine::File to fail at a chosen operation,
// which is state outside the fixture, so it has to be disarmed before other file work follows.
const std::string AES_KEY = "0123456789abcdef", AES_IV = "fedcba9876543210";
const std::string DES_KEY = "12345678", DES_IV = "abcdefgh";

class CipherFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name both go into the folder name, so test processes running
        // side by side do not delete each other's files.
        folder_ =
            std::filesystem::temp_directory_path() / ("cipherfile_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // An exception the failure test does not catch would leave its loop before the reset
        // there, and the armed failure would then hit a later test.
        engine::File::FailNthOperation(0);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path At(const char* name) const { return folder_ / name; }

    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static void Put(const std::filesystem::path& path, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before the next line reads them.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path folder_;
};

} // namespace

TEST_F(CipherFileTest, FilesHoldTheDocumentedForms) {
    AESFileUtil::WriteAllText(At("a.txt"), "hello", AES_KEY, AES_IV);
    EXPECT_EQ(Slurp(At("a.txt")), "HtsO5gRwNQBua8vlXwDMMQ==");
    EXPECT_EQ(AESFileUtil::ReadAllText(At("a.txt"), AES_KEY, AES_IV), "hello");

    const Bytes data{'h', 'e', 'l', 'l', 'o'};
    AESFileUtil::WriteAllBytes(At("a.bin"), data, AES_KEY, AES_IV);
    EXPECT_EQ(Slurp(At("a.bin")), "HtsO5gRwNQBua8vlXwDMMQ=="); // AES bytes are Base64 text too
    EXPECT_EQ(AESFileUtil::ReadAllBytes(At("a.bin"), AES_KEY, AES_IV), data);

    DESFileUtil::WriteAllText(At("d.txt"), "hello", DES_KEY, DES_IV);
    EXPECT_EQ(Slurp(At("d.txt")), "ejEcumGIUj4=");
    EXPECT_EQ(DESFileUtil::ReadAllText(At("d.txt"), DES_KEY, DES_IV), "hello");

    DESFileUtil::WriteAllBytes(At("d.bin"), data, DES_KEY, DES_IV);
    const std::string raw = Slurp(At("d.bin"));
    // PKCS#7 fills the 5 bytes of "hello" up to one 8-byte block; as Base64 the same block would
    // take 12 characters.
    EXPECT_EQ(raw.size(), 8u); // DES bytes are raw ciphertext
    EXPECT_EQ(Bytes(raw.begin(), raw.end()), DESUtil::Encrypt(data, DES_KEY, DES_IV));
    EXPECT_EQ(DESFileUtil::ReadAllBytes(At("d.bin"), DES_KEY, DES_IV), data);

    // A text file saved by an editor with a byte-order mark still reads.
    Put(At("bom.txt"), "\xEF\xBB\xBF"
                       "ejEcumGIUj4=");
    // The three mark bytes are not Base64 characters, so this read succeeds only if they are
    // dropped on the way.
    EXPECT_EQ(DESFileUtil::ReadAllText(At("bom.txt"), DES_KEY, DES_IV), "hello");
}

TEST_F(CipherFileTest, DefaultEncryptAndDecryptFilePairs) {
    // The closing newline shows that the round trip trims nothing.
    const std::string clear = "{\"Version\":\"2.0\",\"TVMode\":true}\n";
    Put(At("clear.json"), clear);
    DESFileUtil::DefaultEncrypt(At("clear.json"), At("Config.json"));
    // Deciphering the file's contents with the string function shows that both layers share one
    // format and one default key.
    EXPECT_EQ(DESUtil::DefaultDecrypt(Slurp(At("Config.json"))), clear);
    EXPECT_EQ(DESFileUtil::DefaultRead(At("Config.json")), clear);
    DESFileUtil::DefaultDecrypt(At("Config.json"), At("back.json"));
    EXPECT_EQ(Slurp(At("back.json")), clear);
    DESFileUtil::DefaultWrite(At("index"), "patches");
    EXPECT_EQ(DESFileUtil::DefaultRead(At("index")), "patches");
}

TEST_F(CipherFileTest, FileErrorsRaiseAndFailedWritesKeepTheOldFile) {
    EXPECT_THROW(AESFileUtil::ReadAllText(At("missing"), AES_KEY, AES_IV), CryptoException);
    EXPECT_THROW(DESFileUtil::ReadAllBytes(At("missing"), DES_KEY, DES_IV), CryptoException);
    EXPECT_THROW(DESFileUtil::DefaultEncrypt(At("missing"), At("out")), CryptoException);
    // The source is read before the target is created, so a failed read leaves no empty output
    // behind.
    EXPECT_FALSE(std::filesystem::exists(At("out")));

    DESFileUtil::WriteAllText(At("keep.txt"), "old", DES_KEY, DES_IV);
    const std::string before = Slurp(At("keep.txt"));
    // Fail each step of the write in turn: the old file must survive every one of them.
    for (int n = 1; n <= 8; ++n) {
        // Arms the nth file operation from here. If a write took five, n = 1 to 5 would each hit
        // one and n = 6 would end the loop.
        engine::File::FailNthOperation(n);
        bool threw = false;
        try {
            DESFileUtil::WriteAllText(At("keep.txt"), "new", DES_KEY, DES_IV);
        } catch (const CryptoException&) {
            threw = true;
        }
        // Still pending means the write finished before its nth operation. This has to be asked
        // before the reset below, which clears the answer, and the reset has to come before the
        // file is read again.
        const bool fired = !engine::File::FailurePending();
        engine::File::FailNthOperation(0);
        if (!fired) break; // the write needs fewer steps than n
        // Reading through the helper checks more than presence: a half-written file would throw or
        // give some other text.
        const std::string now = DESFileUtil::ReadAllText(At("keep.txt"), DES_KEY, DES_IV);
        // Only a failed folder sync after the rename goes through: the new file is then in place.
        EXPECT_TRUE(threw ? (now == "old" || now == "new") : now == "new") << n;
        // Each round starts from the same old file. A fixed key and vector give the same
        // ciphertext each time, so the bytes can be compared with the first copy.
        DESFileUtil::WriteAllText(At("keep.txt"), "old", DES_KEY, DES_IV);
        ASSERT_EQ(Slurp(At("keep.txt")), before);
    }
}
