#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A fresh key and a certificate signed by itself, as a receiver presents: made in memory at
// start, never stored.
struct TestCertificate {
    QSslKey key;
    QSslCertificate certificate;

    // Valid from a minute ago for `days` days; null members when OpenSSL refused.
    static TestCertificate make(const QString& commonName, int days = 2);
};
