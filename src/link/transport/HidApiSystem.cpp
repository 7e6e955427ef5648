#include "HidApi.h"

#include <hidapi.h>

#include <QFile>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

class SystemHidDevice : public HidDevice {
public:
    explicit SystemHidDevice(hid_device *device) : m_device(device) {}
    ~SystemHidDevice() override { hid_close(m_device); }

    int write(const QByteArray &report) override
    {
        return hid_write(m_device, reinterpret_cast<const unsigned char *>(report.constData()),
                         size_t(report.size()));
    }
    int readTimeout(quint8 *buffer, int length, int timeoutMs) override
    {
        return hid_read_timeout(m_device, buffer, size_t(length), timeoutMs);
    }
    int sendFeatureReport(const QByteArray &report) override
    {
        return hid_send_feature_report(m_device, reinterpret_cast<const unsigned char *>(report.constData()),
                                       size_t(report.size()));
    }
    int getFeatureReport(quint8 *buffer, int length) override
    {
        return hid_get_feature_report(m_device, buffer, size_t(length));
    }

private:
    hid_device *m_device;
};

class SystemHidApiImpl : public HidApi {
public:
    SystemHidApiImpl() { m_initialised = hid_init() == 0; }
    ~SystemHidApiImpl() override
    {
        if (m_initialised)
            hid_exit();
    }

    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override
    {
        QList<HidDeviceInfo> result;
        if (!m_initialised)
            return result;
        hid_device_info *list = hid_enumerate(vendorId, productId);
        for (hid_device_info *info = list; info; info = info->next)
            result << HidDeviceInfo{QByteArray(info->path), info->vendor_id, info->product_id,
                                    info->interface_number};
        hid_free_enumeration(list);
        return result;
    }

    std::unique_ptr<HidDevice> open(const QByteArray &path, bool *permissionDenied) override
    {
        if (permissionDenied)
            *permissionDenied = false;
        if (!m_initialised)
            return nullptr;
        hid_device *device = hid_open_path(path.constData());
        if (!device) {
            const int openError = errno;
            // hidraw nodes: a node that exists but cannot be opened read-write lacks rights.
            bool refused = openError == EACCES;
#ifdef Q_OS_UNIX
            refused = refused || ::access(path.constData(), R_OK | W_OK) != 0;
#endif
            if (permissionDenied && refused && QFile::exists(QString::fromLocal8Bit(path)))
                *permissionDenied = true;
            return nullptr;
        }
        return std::make_unique<SystemHidDevice>(device);
    }

private:
    bool m_initialised = false;
};

} // namespace

HidApi &SystemHidApi()
{
    static SystemHidApiImpl api;
    return api;
}
