#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace esc::web_test {

// A certificate and its key, as PEM files.
struct CertificateFiles {
  std::filesystem::path certificate;
  std::filesystem::path key;
};

// A certificate authority of the test's own, made when the test runs, and the server
// certificates it signs. Nothing here is trusted by the system: a client trusts `authority()`
// only when told to.
class TestAuthority {
public:
  // Writes the authority's certificate (and later the servers') into `folder`.
  TestAuthority(const std::filesystem::path& folder, std::string name);
  ~TestAuthority();
  TestAuthority(const TestAuthority&) = delete;
  TestAuthority& operator=(const TestAuthority&) = delete;

  const std::filesystem::path& authority() const { return authorityFile_; }

  // A server certificate for the address 127.0.0.1 (or, when `dnsName` is given, for that name
  // only), valid from `fromHours` to `toHours` hours from now.
  CertificateFiles serverCertificate(const std::string& fileName, long fromHours, long toHours,
                                     const std::string& dnsName = "");

private:
  struct Keys;
  std::filesystem::path folder_;
  std::filesystem::path authorityFile_;
  std::unique_ptr<Keys> keys_;
  long serial_ = 1;
};

}  // namespace esc::web_test
