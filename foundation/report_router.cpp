// The router's list of destinations.
#include "foundation/report_router.h"

#include "foundation/report_destination.h"

// Holds borrowed destination pointers in a list and passes log events along it; a destination
// added twice is listed twice and gets such an event twice.
int YReportMessageRouter::AddDestination(YReportMessageDestination* destination) {
    return destinations_.Add(destination);
}

void YReportMessageRouter::RemoveDestination(YReportMessageDestination* destination) {
    // Runs from the end, so that removing an entry does not shift the ones still to be checked.
    for (int index = destinations_.GetSize() - 1; index >= 0; --index) {
        if (destinations_[index] == destination) {
            destinations_.RemoveAt(index);
        }
    }
}

YReportMessageDestination* YReportMessageRouter::GetDestination(int index) const {
    return index >= 0 && index < destinations_.GetSize() ? destinations_[index] : nullptr;
}

int YReportMessageRouter::GetDestinationCount() const {
    return destinations_.GetSize();
}

void YReportMessageRouter::RemoveAllDestinations() {
    destinations_.RemoveAll();
}

void YReportMessageRouter::RouteLogEvent(ILogEvent* event) {
    for (int index = 0; index < GetDestinationCount(); ++index) {
        GetDestination(index)->OnLogEvent(event);
    }
}
