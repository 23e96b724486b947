// The init of the virtual machine that tests the Comedi backend against the kernel's own
// test board: it loads comedi.ko and comedi_test.ko (which sets up /dev/comedi0 by
// itself), runs the tests, prints "N passed, M failed" and powers the machine off. Run as
// an ordinary program on a machine whose Comedi test board is already there, it runs
// the tests only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

bool LoadModule(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool loaded = syscall(SYS_finit_module, fd, "", 0) == 0;
  close(fd);
  if (!loaded) std::perror(path);
  return loaded;
}

bool Exists(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0;
}

// The machine's own file systems, its console as standard streams, and the board.
bool StartMachine() {
  mkdir("/proc", 0755);
  mkdir("/sys", 0755);
  mkdir("/dev", 0755);
  mkdir("/tmp", 01777);
  mount("proc", "/proc", "proc", 0, nullptr);
  mount("sysfs", "/sys", "sysfs", 0, nullptr);
  mount("devtmpfs", "/dev", "devtmpfs", 0, nullptr);
  mount("tmpfs", "/tmp", "tmpfs", 0, nullptr);
  const int console = open("/dev/console", O_RDWR);
  if (console >= 0) {
    for (int fd = 0; fd < 3; ++fd) dup2(console, fd);
    if (console > 2) close(console);
  }
  if (!LoadModule("/modules/comedi.ko") || !LoadModule("/modules/comedi_test.ko")) return false;
  for (int i = 0; i < 100 && !Exists("/dev/comedi0"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return Exists("/dev/comedi0");
}

}  // namespace

int main(int argc, char** argv) {
  const bool machine = getpid() == 1;
  testing::InitGoogleTest(&argc, argv);
  int failed = 0;
  int passed = 0;
  if (machine && !StartMachine()) {
    std::printf("the Comedi test board did not come up\n");
    failed = 1;
  } else {
    if (RUN_ALL_TESTS() != 0) std::printf("some tests failed\n");
    passed = testing::UnitTest::GetInstance()->successful_test_count();
    failed = testing::UnitTest::GetInstance()->failed_test_count();
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  if (!machine) return failed == 0 ? 0 : 1;
  sync();
  reboot(RB_POWER_OFF);
  return 0;
}
