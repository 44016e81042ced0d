#pragma once
// File permissions as an ordinary user meets them, also when the tests run as root (as
// they do in CI): the superuser reads and writes everything, which would hide the very
// failures these tests are about.
#include <sys/fsuid.h>
#include <unistd.h>

namespace qzs::test {

// While it lives, this thread opens, creates and looks up files as user and group
// "nobody" when the process is root; for anyone else it changes nothing. Leaving the
// superuser's file-system identity drops its right to override permissions; going back
// restores it. Folders on the way to the files must let others search them.
class AsOrdinaryUser {
public:
    static constexpr unsigned kNobody = 65534;

    AsOrdinaryUser()
    {
        if (::geteuid() != 0)
            return;
        m_uid = ::setfsuid(kNobody);
        m_gid = ::setfsgid(kNobody);
        m_switched = true;
    }
    ~AsOrdinaryUser()
    {
        if (!m_switched)
            return;
        ::setfsgid(m_gid);
        ::setfsuid(m_uid);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // Permissions bind this thread now: not root, or root's file-system identity left.
    // (An invalid id changes nothing and returns the one in force.)
    static bool bound() { return ::geteuid() != 0 || ::setfsuid(uid_t(-1)) != 0; }

private:
    bool m_switched = false;
    int m_uid = 0, m_gid = 0;
};

} // namespace qzs::test
