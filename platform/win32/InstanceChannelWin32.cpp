#include "InstanceChannel.h"

#include "Errors.h"
#include "Utf16.h"
#include "Win32Errors.h"

#include <windows.h>

#include <utility>

namespace platform {

struct InstanceChannel::Pending {
    OVERLAPPED overlapped{};
};

namespace {

std::wstring pipePath(const std::string& name)
{
    return L"\\\\.\\pipe\\" + win32::toWide(name).value_or(L"Stempelix");
}

HANDLE asHandle(std::intptr_t h)
{
    return reinterpret_cast<HANDLE>(h);
}

// Waits for an overlapped operation on `file` for up to `milliseconds`; false when it did not
// end in time (it is cancelled then) or failed.
bool finish(HANDLE file, OVERLAPPED& ov, DWORD milliseconds, DWORD& transferred)
{
    if (WaitForSingleObject(ov.hEvent, milliseconds) != WAIT_OBJECT_0) {
        CancelIo(file);
        GetOverlappedResult(file, &ov, &transferred, TRUE);
        return false;
    }
    return GetOverlappedResult(file, &ov, &transferred, FALSE) != 0;
}

}  // namespace

InstanceChannel::InstanceChannel() = default;

InstanceChannel::~InstanceChannel()
{
    close();
}

std::string InstanceChannel::nameForThisUser()
{
    // The session and the user: a pipe name is seen by the whole machine.
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    wchar_t user[256] = {};
    DWORD size = 256;
    GetUserNameW(user, &size);
    return "org.stempelix.Stempelix." + std::to_string(session) + "." + win32::fromWide(std::wstring(user));
}

void InstanceChannel::close()
{
    if (handle_ != kNone) {
        const HANDLE pipe = asHandle(std::exchange(handle_, kNone));
        // The waiting connection ends before its overlapped state goes.
        if (pending_ && !connected_ && CancelIo(pipe)) {
            DWORD n = 0;
            GetOverlappedResult(pipe, &pending_->overlapped, &n, TRUE);
        }
        CloseHandle(pipe);
    }
    if (event_ != kNone)
        CloseHandle(asHandle(std::exchange(event_, kNone)));
    pending_.reset();
    connected_ = false;
}

namespace {

// Starts waiting for the next client: true when one is connected already. `ov` stays alive
// until the wait has ended.
bool awaitClient(HANDLE pipe, HANDLE event, OVERLAPPED& ov)
{
    ov = {};
    ov.hEvent = event;
    ResetEvent(event);
    if (ConnectNamedPipe(pipe, &ov))
        return true;
    switch (GetLastError()) {
    case ERROR_PIPE_CONNECTED:
        SetEvent(event);
        return true;
    case ERROR_IO_PENDING:
        return false;
    default:
        return false;
    }
}

}  // namespace

int InstanceChannel::listen(const std::string& name)
{
    close();
    // The first instance only; the default security lets only this user (and the system) write.
    const HANDLE pipe = CreateNamedPipeW(pipePath(name).c_str(),
                                         PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                         PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                         1, 4096, 4096, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return code == ERROR_ACCESS_DENIED || code == ERROR_PIPE_BUSY ? error::AddressInUse : win32::errorFromWin32(code);
    }
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event) {
        const int err = win32::lastError();
        CloseHandle(pipe);
        return err;
    }
    handle_ = reinterpret_cast<std::intptr_t>(pipe);
    event_ = reinterpret_cast<std::intptr_t>(event);
    pending_ = std::make_unique<Pending>();
    connected_ = awaitClient(pipe, event, pending_->overlapped);
    return 0;
}

std::intptr_t InstanceChannel::waitHandle() const
{
    return event_;
}

int InstanceChannel::receive(std::string& message)
{
    message.clear();
    if (handle_ == kNone)
        return error::BadHandle;
    const HANDLE pipe = asHandle(handle_), event = asHandle(event_);
    if (!connected_ && WaitForSingleObject(event, 0) != WAIT_OBJECT_0)
        return 0;
    std::string received;
    char buffer[4096];
    bool whole = false;
    while (received.size() <= kMessageLimit) {
        OVERLAPPED ov{};
        ov.hEvent = event;
        ResetEvent(event);
        DWORD n = 0;
        if (!ReadFile(pipe, buffer, sizeof buffer, &n, &ov)) {
            const DWORD code = GetLastError();
            if (code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED)
                break;
            if (code != ERROR_IO_PENDING || !finish(pipe, ov, 1000, n)) {
                received.clear();
                break;
            }
        }
        if (n == 0)
            continue;
        received.append(buffer, n);
        // The client's message begins with its length, four bytes, least significant first.
        if (received.size() >= 4) {
            std::size_t length = 0;
            for (int i = 3; i >= 0; --i)
                length = (length << 8) | static_cast<unsigned char>(received[static_cast<std::size_t>(i)]);
            if (length > kMessageLimit || received.size() > length + 4) {
                received.clear();
                break;
            }
            if (received.size() == length + 4) {
                whole = length > 0;
                break;
            }
        }
    }
    if (whole) {
        OVERLAPPED ov{};
        ov.hEvent = event;
        ResetEvent(event);
        DWORD n = 0;
        if (!WriteFile(pipe, "\1", 1, &n, &ov) && GetLastError() == ERROR_IO_PENDING)
            finish(pipe, ov, 1000, n);
        FlushFileBuffers(pipe);
        message = received.substr(4);
    }
    DisconnectNamedPipe(pipe);
    connected_ = awaitClient(pipe, event, pending_->overlapped);
    return 0;
}

int InstanceChannel::send(const std::string& name, const std::string& message)
{
    if (message.empty() || message.size() > kMessageLimit)
        return error::InvalidArgument;
    const std::wstring path = pipePath(name);
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 50; ++attempt) {
        pipe = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE)
            break;
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return error::NotFound;
        if (code == ERROR_ACCESS_DENIED)
            return error::AccessDenied;
        if (code != ERROR_PIPE_BUSY)
            return win32::errorFromWin32(code);
        // Another client is being served: wait for the pipe's next instance of listening.
        WaitNamedPipeW(path.c_str(), 100);
    }
    if (pipe == INVALID_HANDLE_VALUE)
        return error::NotFound;
    std::string whole(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        whole[i] = static_cast<char>((message.size() >> (8 * i)) & 0xFF);
    whole += message;
    DWORD written = 0;
    int result = 0;
    if (!WriteFile(pipe, whole.data(), static_cast<DWORD>(whole.size()), &written, nullptr) || written != whole.size())
        result = win32::lastError();
    char answer = 0;
    DWORD n = 0;
    if (result == 0 && (!ReadFile(pipe, &answer, 1, &n, nullptr) || n != 1 || answer != '\1'))
        result = error::NotFound;
    CloseHandle(pipe);
    return result;
}

}  // namespace platform
