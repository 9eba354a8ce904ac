// QtWaylandClient's client-buffer integration classes, declared here as Qt 6.4.2 declares them.
//
// Qt installs no headers for these classes: they are internal to QtWaylandClient. The shared-memory
// integration derives from them and Qt calls their virtual functions, so these declarations must
// match that library exactly. CMake builds them only against Qt 6.4.2 and the library file of that
// version, and the program loads the integration only when that same file is the one in use.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#if QT_VERSION != QT_VERSION_CHECK(6, 4, 2)
#error "These are QtWaylandClient 6.4.2's declarations; this is another Qt"
#endif

QT_BEGIN_NAMESPACE

class QWindow;
class QPlatformOpenGLContext;
class QSurfaceFormat;

namespace QtWaylandClient {

class QWaylandWindow;
class QWaylandDisplay;

// qtwayland v6.4.2, src/client/hardwareintegration/qwaylandclientbufferintegration_p.h:32-55,
// copied member for member: the order of the virtual functions is the layout of the vtable the
// library calls through. The inline bodies are Qt's own, token for token.
class Q_DECL_IMPORT QWaylandClientBufferIntegration {
public:
    QWaylandClientBufferIntegration();
    virtual ~QWaylandClientBufferIntegration();

    virtual void initialize(QWaylandDisplay* display) = 0;

    virtual bool isValid() const { return true; }

    virtual bool supportsThreadedOpenGL() const { return false; }
    virtual bool supportsWindowDecoration() const { return false; }

    virtual QWaylandWindow* createEglWindow(QWindow* window) = 0;
    virtual QPlatformOpenGLContext* createPlatformOpenGLContext(
        const QSurfaceFormat& glFormat, QPlatformOpenGLContext* share) const = 0;

    enum NativeResource { EglDisplay, EglConfig, EglContext };
    virtual void* nativeResource(NativeResource /*resource*/) { return nullptr; }
    virtual void* nativeResourceForContext(NativeResource /*resource*/,
                                           QPlatformOpenGLContext* /*context*/) {
        return nullptr;
    }
};

// qtwayland v6.4.2, src/client/hardwareintegration/qwaylandclientbufferintegrationplugin_p.h:31.
// The loader matches a plugin by this interface id before it reads the plugin's keys.
#define QWaylandClientBufferIntegrationFactoryInterface_iid \
    "org.qt-project.Qt.WaylandClient.QWaylandClientBufferIntegrationFactoryInterface.5.3"

// qtwayland v6.4.2, src/client/hardwareintegration/qwaylandclientbufferintegrationplugin_p.h:33-41.
// Qt declares it with the meta-object macro; the four members that macro declares and that a
// subclass's meta-object code uses are written out instead (as qtbase v6.4.2's
// src/corelib/kernel/qtmetamacros.h expands it), so that moc makes no second meta-object for
// this class: its meta-object is the library's, and the loader's qobject_cast compares against
// that one. The vtable is QObject's, then create().
class Q_DECL_IMPORT QWaylandClientBufferIntegrationPlugin : public QObject {
public:
    static const QMetaObject staticMetaObject;
    const QMetaObject* metaObject() const override;
    void* qt_metacast(const char*) override;
    int qt_metacall(QMetaObject::Call, int, void**) override;

    explicit QWaylandClientBufferIntegrationPlugin(QObject* parent = nullptr);
    ~QWaylandClientBufferIntegrationPlugin() override;

    virtual QWaylandClientBufferIntegration* create(const QString& key,
                                                    const QStringList& paramList) = 0;
};

// qtwayland v6.4.2,
// src/client/hardwareintegration/qwaylandclientbufferintegrationfactory_p.h:28-33. What the
// platform itself asks (qwaylandintegration.cpp:360-364); the tests ask it the same.
class Q_DECL_IMPORT QWaylandClientBufferIntegrationFactory {
public:
    static QStringList keys();
    static QWaylandClientBufferIntegration* create(const QString& name, const QStringList& args);
};

}  // namespace QtWaylandClient

QT_END_NAMESPACE
