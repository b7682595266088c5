/*
 * Makes throwaway P-256 keys and X.509 certificates with OpenSSL and leaves them in a folder as
 * PEM files. The constructor builds a self-signed authority and keeps its key in memory, writing
 * out just the certificate; `serverCertificate` then issues server certificates signed with that
 * key. Both take the same path: basic fields, extensions, signature, file. The order matters,
 * because a signature covers whatever the certificate holds at that moment. OpenSSL failures are
 * not reported to the caller but end the process through `require`.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <memory>

namespace esc::web_test {

namespace {

struct FreeKey {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeCertificate {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, FreeKey>;
using Certificate = std::unique_ptr<X509, FreeCertificate>;

// A test that cannot make its certificates can test nothing: it stops at once.
void require(bool ok) {
  if (!ok) std::abort();
}

Key newKey() {
  Key key(EVP_EC_gen("P-256"));
  require(key != nullptr);
  return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  // The context names both certificates because some values are computed from them: "hash" digests
  // the subject's key, and "keyid:always" copies the issuer's key identifier.
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  // X509_add_ext stores a copy, appended at the end by -1, so the extension made here still has to
  // be freed.
  require(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1);
  X509_EXTENSION_free(extension);
}

// Issued by `issuer`, or by itself when that is null; signed afterwards, once extended.
Certificate newCertificate(EVP_PKEY* key, const std::string& commonName, long serial, long fromHours, long toHours,
                           X509* issuer) {
  Certificate certificate(X509_new());
  require(certificate != nullptr);
  X509* x = certificate.get();
  // Versions count from zero: 2 means X.509 v3, the version that may carry extensions.
  require(X509_set_version(x, 2) == 1);
  require(ASN1_INTEGER_set(X509_get_serialNumber(x), serial) == 1);
  // The offsets are in seconds from now and may be negative: -48 hours becomes -172800.
  require(X509_gmtime_adj(X509_getm_notBefore(x), fromHours * 3600) != nullptr);
  require(X509_gmtime_adj(X509_getm_notAfter(x), toHours * 3600) != nullptr);
  require(X509_set_pubkey(x, key) == 1);
  // This points into the certificate itself, so the entry added below needs no setting back; it
  // must come before the issuer is set, since a self-signed certificate copies this same name.
  X509_NAME* name = X509_get_subject_name(x);
  require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                                     -1, -1, 0) == 1);
  require(X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name) == 1);
  return certificate;
}

// X509_sign returns the signature's size, not 1, hence the test for more than zero.
void sign(X509* certificate, EVP_PKEY* key) { require(X509_sign(certificate, key, EVP_sha256()) > 0); }

void writeCertificate(const std::filesystem::path& path, X509* certificate) {
  BIO* file = BIO_new_file(path.c_str(), "w");
  require(file != nullptr && PEM_write_bio_X509(file, certificate) == 1);
  BIO_free(file);
}

void writeKey(const std::filesystem::path& path, EVP_PKEY* key) {
  BIO* file = BIO_new_file(path.c_str(), "w");
  // No cipher and no passphrase: the key is stored unencrypted, so a server can load it without
  // asking.
  require(file != nullptr && PEM_write_bio_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1);
  BIO_free(file);
}

}  // namespace

struct TestAuthority::Keys {
  Key key;
  Certificate certificate;
};

TestAuthority::TestAuthority(const std::filesystem::path& folder, std::string name)
    : folder_(folder), authorityFile_(folder / (name + ".pem")), keys_(std::make_unique<Keys>()) {
  keys_->key = newKey();
  // The authority takes serial 1 and the servers 2, 3 and so on, so no two certificates of one
  // issuer share a number.
  keys_->certificate = newCertificate(keys_->key.get(), name, serial_++, -48, 48, nullptr);
  X509* x = keys_->certificate.get();
  addExtension(x, x, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(x, x, NID_key_usage, "critical,keyCertSign,cRLSign");
  // Must be in place before a server certificate is issued, as that one's authority key identifier
  // is copied from it.
  addExtension(x, x, NID_subject_key_identifier, "hash");
  sign(x, keys_->key.get());
  writeCertificate(authorityFile_, x);
}

// Defined here, where `Keys` is complete, because the unique_ptr has to delete it.
TestAuthority::~TestAuthority() = default;

CertificateFiles TestAuthority::serverCertificate(const std::string& fileName, long fromHours, long toHours,
                                                  const std::string& dnsName) {
  const Key key = newKey();
  X509* issuer = keys_->certificate.get();
  const Certificate certificate = newCertificate(key.get(), dnsName.empty() ? "127.0.0.1" : dnsName, serial_++,
                                                 fromHours, toHours, issuer);
  X509* x = certificate.get();
  addExtension(x, issuer, NID_basic_constraints, "critical,CA:FALSE");
  addExtension(x, issuer, NID_ext_key_usage, "serverAuth");
  // Clients match the host against this entry, and an IP address needs the IP type: a DNS entry
  // would not match a connection to 127.0.0.1.
  addExtension(x, issuer, NID_subject_alt_name, dnsName.empty() ? "IP:127.0.0.1" : "DNS:" + dnsName);
  addExtension(x, issuer, NID_authority_key_identifier, "keyid:always");
  sign(x, keys_->key.get());
  const CertificateFiles files{folder_ / (fileName + ".pem"), folder_ / (fileName + ".key")};
  writeCertificate(files.certificate, x);
  writeKey(files.key, key.get());
  return files;
}

}  // namespace esc::web_test
