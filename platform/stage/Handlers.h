#pragma once

#include <QObject>

namespace platform {

// How every handler of the system is wired to a notice of the stage, its
// controls or the runtime: by the handler's identity (a member function of
// the receiver), so attaching a handler that is attached already changes
// nothing, and detaching removes it whatever the number of attaches.
//
// Threading: event thread; handlers run there, directly in the notice.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
void attach(const Sender* sender, Signal signal, const Receiver* receiver, Slot slot)
{
    QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection);
}

template <typename Sender, typename Signal, typename Receiver, typename Slot>
void detach(const Sender* sender, Signal signal, const Receiver* receiver, Slot slot)
{
    QObject::disconnect(sender, signal, receiver, slot);
}

} // namespace platform
