#include "ftp/byte_size.h"

#include <QLocale>

namespace {

qint64 powerOfTen(int exponent) {
    qint64 result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

// n / 2^shift in the system's number format with two decimals. The quotient is first rounded to
// seven significant digits, then to the two decimals shown; integer arithmetic keeps both
// roundings exact.
QString scaled(qint32 n, int shift, const QString& unit) {
    const int integerDigits = QString::number(n >> shift).size();
    const qint64 scale = powerOfTen(7 - integerDigits);
    const qint64 significant = (qint64(n) * scale * 2 + (qint64(1) << shift)) >> (shift + 1);
    const qint64 step = scale / 100;
    const qint64 hundredths = (significant * 2 + step) / (step * 2);

    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(hundredths / 100) + locale.decimalPoint() +
           QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0')) + unit;
}

} // namespace

QString formatByteSize(qint32 n) {
    if (n < 1)
        return QStringLiteral("0");
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" Bytes");
    if (n < 1048576)
        return QString::number(n / 1024) + QStringLiteral(" KB");
    if (n < 1073741824)
        return scaled(n, 20, QStringLiteral(" MB"));
    return scaled(n, 30, QStringLiteral(" GB"));
}
