#include "ListedTimes.h"

#include "FileListing.h"
#include "platform/LastWriteTime.h"
#include "platform/LocalTime.h"

#include <algorithm>
#include <string>

namespace lists {

void ListedTimes::reset(std::size_t names)
{
    // Nothing is held for a listing whose times nobody asks for.
    if (names == 0)
        std::vector<ListedTime>().swap(times_);
    else
        times_.assign(names, ListedTime{});
}

void ListedTimes::forget()
{
    std::fill(times_.begin(), times_.end(), ListedTime{});
}

void ListedTimes::look(const FileListing& listing, const platform::DirectoryHandle& directory, std::uint32_t position)
{
    ListedTime& t = times_[position];
    t.error = platform::getLastWriteTime(directory, std::string(listing.readName(position)), t.time);
}

const ListedTime& ListedTimes::atRow(const FileListing& listing, const platform::DirectoryHandle& directory,
                                     std::size_t row)
{
    if (times_.size() != listing.readCount())
        reset(listing.readCount());
    const std::uint32_t position = listing.position(row);
    if (!times_[position].looked()) {
        const std::size_t first = row - row % kBlock;
        const std::size_t last = std::min(first + kBlock, listing.size());
        for (std::size_t r = first; r < last; ++r)
            if (!times_[listing.position(r)].looked())
                look(listing, directory, listing.position(r));
    }
    return times_[position];
}

bool ListedTimes::readAll(const FileListing& listing, const platform::DirectoryHandle& directory,
                          const std::function<bool(std::size_t done)>& progress)
{
    if (times_.size() != listing.readCount())
        reset(listing.readCount());
    for (std::uint32_t p = 0; p < times_.size(); ++p) {
        if (p % 256 == 0 && progress && !progress(p))
            return false;
        if (!times_[p].looked())
            look(listing, directory, p);
    }
    return true;
}

std::size_t ListedTimes::lookedCount() const
{
    return static_cast<std::size_t>(std::count_if(times_.begin(), times_.end(), [](const ListedTime& t) { return t.looked(); }));
}

QString listedTimeText(const platform::FileTime& time, bool nanoseconds)
{
    // By the zone rule stamping uses, never Qt's or the C library's own reading of TZ.
    const platform::StampFields f = platform::localTimeOfInstant(time.seconds);
    const QChar zero(u'0');
    QString text = QStringLiteral("%1.%2.%3 %4:%5:%6")
                       .arg(f.day, 2, 10, zero)
                       .arg(f.month, 2, 10, zero)
                       .arg(f.year, 4, 10, zero)
                       .arg(f.hour, 2, 10, zero)
                       .arg(f.minute, 2, 10, zero)
                       .arg(f.second, 2, 10, zero);
    if (nanoseconds)
        text += QStringLiteral(",%1").arg(time.nanoseconds, 9, 10, QLatin1Char('0'));
    return text;
}

}  // namespace lists
