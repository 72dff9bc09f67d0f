#pragma once
// A fresh IDE and a temporary folder for the files a test writes and opens.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "ide/ide.h"

namespace velmora::ide::testing {

class IdeFixture : public ::testing::Test {
  protected:
    std::string Path(const std::string &name) const {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }

    std::string WriteFile(const std::string &name, const QByteArray &bytes) const {
        const std::string full = Path(name);
        QFile file(QString::fromStdString(full));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return full;
    }

    QByteArray ReadFile(const std::string &full) const {
        QFile file(QString::fromStdString(full));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << full;
        return file.readAll();
    }

    // Writes the text to a file and opens it as a document.
    Document &Open(const QByteArray &bytes, const std::string &name = "file.c") {
        Document *document = ide_.GetItemOperations().OpenFile(WriteFile(name, bytes));
        EXPECT_NE(document, nullptr);
        return *document;
    }

    QTemporaryDir folder_;
    Ide ide_;
};

} // namespace velmora::ide::testing
