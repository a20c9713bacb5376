// Location and heading records and the delegate through which a location manager reports
// them. Nothing on the simulated device runs a location service; a test calls the delegate.
#pragma once

#include <string>

class CLLocationManager;

/// Accuracy of about a kilometre, in metres.
const double kCLLocationAccuracyKilometer = 1000.0;

struct CLLocation {
    double timestamp = 0.0;  ///< seconds since 1970
    double latitude = 0.0, longitude = 0.0;
    double altitude = 0.0;
    double horizontalAccuracy = 0.0, verticalAccuracy = 0.0;
};

struct CLHeading {
    double magneticHeading = 0.0, trueHeading = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;  ///< raw geomagnetic values, microtesla
    double timestamp = 0.0;            ///< seconds since 1970
};

class CLLocationManagerDelegate {
public:
    virtual ~CLLocationManagerDelegate() {}
    virtual void locationManagerDidUpdateToLocation(CLLocationManager* manager, const CLLocation& location,
                                                    const CLLocation& previous) = 0;
    virtual void locationManagerDidUpdateHeading(CLLocationManager* manager, const CLHeading& heading) = 0;
    virtual bool locationManagerShouldDisplayHeadingCalibration(CLLocationManager* manager) = 0;
    virtual void locationManagerDidFailWithError(CLLocationManager* manager, const std::string& error) = 0;
};
