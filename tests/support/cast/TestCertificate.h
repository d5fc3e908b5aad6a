#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

// A fresh key and a certificate signed by itself, as a receiver presents: made in memory at
// start, never stored.
struct TestCertificate {
    QSslKey key;
    QSslCertificate certificate;

    // Valid from a minute ago for `days` days, for the addresses `ipAddresses` when given (a
    // server's, so that a client that trusts it can check the host); null members when OpenSSL
    // refused.
    static TestCertificate make(const QString& commonName, int days = 2, const QStringList& ipAddresses = {});
};
