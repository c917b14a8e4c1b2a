// digcpn's writers and files that may not be written: each shows its own
// write error and leaves the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "digcpn/program.h"
#include "harness.h"
#include "pc/crt.h"
#include "pc/headless.h"

namespace digcpn {
namespace {

namespace fs = std::filesystem;
using pc::KeyScript;
using testing::Options;
using testing::ReadText;
using testing::RunUntilKeysEnd;
using testing::TempFolder;
using testing::WriteFixturePad;
using testing::WriteText;

void WriteProtect(const std::string& name) {
  fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(DigcpnFileAccessTest, AWriteProtectedNetworkFileIsReported) {
  TempFolder dir;
  WriteFixturePad("DIGITOS.PAD");
  // A valid network of zeros, so the old file is refused for its permissions and not for its
  // contents.
  const std::string old = FormatNetworkFile(PrototypeBlock{});
  WriteText("DIGITOS.RED", old);
  WriteProtect("DIGITOS.RED");
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  k.Enter().Ext(pc::key::Down).Enter().Enter().Text("10").Enter().Text("10").Enter();
  k.Pause(1000).Esc().Key('S');  // overwrite: yes
  // True means the program was still waiting for a key after the last one, so the message is still
  // on the screen to be read. Had the program ended, the test would stop here.
  ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
  EXPECT_EQ(hm.Text(19, 13, 13), "  DIGITOS.RED");
  EXPECT_EQ(hm.Text(36, 13, 23), "Falha ao gravar ! <ESC>");
  EXPECT_EQ(ReadText("DIGITOS.RED"), old);
}

TEST(DigcpnFileAccessTest, AWriteProtectedPatternFileBringsTheDiskDialog) {
  TempFolder dir;
  WriteText("prot.pad", "protegido");
  WriteProtect("prot.pad");
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  k.Enter().Enter();  // title, item 1
  // Key 9 is Tab, pressed once for each of the ten digits before the file name is typed.
  for (int d = 0; d < 10; ++d) k.Key(9);
  // The name is typed without an extension; the dialog and the file checked below show that ".pad"
  // is added.
  k.Text("prot").Enter().Key('S');  // overwrite: yes
  ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
  EXPECT_NE(hm.Row(12).find("Disco Cheio"), std::string::npos);
  EXPECT_NE(hm.Row(13).find("prot.pad"), std::string::npos) << hm.Row(13);
  // The old text is no pattern file, so even a partial write would show.
  EXPECT_EQ(ReadText("prot.pad"), "protegido");
}

}  // namespace
}  // namespace digcpn
