// The text of a PDF file page by page, read with poppler's pdftotext (a test dependency), so
// printing tests can check what really went onto each page.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// Every page's text in reading order (-layout keeps a line's words on one line); nullopt when
// pdftotext is missing or failed.
inline std::optional<QStringList> PdfPageTexts(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForStarted(5000) || !p.waitForFinished(30000) || p.exitCode() != 0)
        return std::nullopt;
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
