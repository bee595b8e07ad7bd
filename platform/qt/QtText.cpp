#include "platform/qt/QtText.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// The one entry of folder whose name Qt shows as shown, or empty when none or several do.
std::string EntryShownAs(const std::string& folder, const QString& shown)
{
    std::error_code error;
    std::string found;
    for (fs::directory_iterator it(folder.empty() ? std::string(".") : folder, error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().native();
        if (QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size()))) != shown)
            continue;
        if (!found.empty())
            return {};
        found = name;
    }
    return error ? std::string() : found;
}

} // namespace

QString ToQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString PathToQt(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQt(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    std::string bytes(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    if (!path.contains(QChar::ReplacementCharacter) || Exists(bytes))
        return bytes;

    // Part by part: each part that shows U+FFFD and names nothing is looked up in its folder.
    std::string result;
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += '/';
        const QByteArray part = QFile::encodeName(parts[i]);
        std::string name(part.constData(), static_cast<std::size_t>(part.size()));
        if (parts[i].contains(QChar::ReplacementCharacter) && !Exists(result + name)) {
            // The folder so far without its trailing '/', but "/" itself; empty for the first part.
            const std::string folder = result.size() > 1 ? result.substr(0, result.size() - 1) : result;
            if (std::string entry = EntryShownAs(folder, parts[i]); !entry.empty())
                name = entry;
        }
        result += name;
    }
    return result;
}
