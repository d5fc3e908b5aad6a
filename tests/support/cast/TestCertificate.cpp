/*
 * Makes a P-256 key and a certificate signed with that same key in memory, then hands both to Qt
 * as PEM text. The result is filled in only at the very end, so a step that returns early leaves
 * key and certificate null for the caller to test.
 */
#include "TestCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {
// The free function is part of the type, so the pointers carry no deleter state.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free>>;

QByteArray drain(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // Copies the bytes, which belong to the BIO and go away with it.
    return QByteArray(data, size);
}
} // namespace

TestCertificate TestCertificate::make(const QString& commonName, int days, const QStringList& ipAddresses)
{
    TestCertificate made;
    const Key key(EVP_EC_gen("P-256"));
    const Certificate certificate(X509_new());
    if (!key || !certificate)
        return made;
    // The field counts from zero: 2 means version 3, which extensions require.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from a minute ago, so a slightly slow clock still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), static_cast<long>(days) * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()),
        static_cast<int>(cn.size()), -1, 0);
    // Copies the subject as issuer, so the common name must already be in it.
    X509_set_issuer_name(certificate.get(), name);
    if (!ipAddresses.isEmpty()) {
        // Addresses a and b become "IP:a,IP:b".
        const QByteArray names = QStringLiteral("IP:%1").arg(ipAddresses.join(QStringLiteral(",IP:"))).toUtf8();
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, names.constData());
        if (!extension)
            return made;
        X509_add_ext(certificate.get(), extension, -1);
        // X509_add_ext stored a copy, so this one is still ours to free.
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers every field set above.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        return made;

    const Bio keyPem(BIO_new(BIO_s_mem()));
    const Bio certificatePem(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)
        || !PEM_write_bio_X509(certificatePem.get(), certificate.get()))
        return made;
    made.key = QSslKey(drain(keyPem.get()), QSsl::Ec, QSsl::Pem);
    made.certificate = QSslCertificate(drain(certificatePem.get()), QSsl::Pem);
    return made;
}
