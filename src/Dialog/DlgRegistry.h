#pragma once

#include "OwnException.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

// Owns the windows that live as long as the application: each exists once,
// is created in a fixed order at start-up and is reused for every showing.
// The application object owns the registry and hands each window the windows
// it opens when creating it.
class TDlgRegistry
{
public:
    TDlgRegistry();
    ~TDlgRegistry();
    TDlgRegistry(const TDlgRegistry&) = delete;
    TDlgRegistry& operator=(const TDlgRegistry&) = delete;

    // Creates the window of that class (once) and runs its InitDialog.
    template <class T, class... A> T& Create(A&&... args)
    {
        auto window = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *window;
        if constexpr (requires { ref.InitDialog(); })
            ref.InitDialog();
        m_arByType[std::type_index(typeid(T))] = window.get();
        m_arWindows.push_back(std::move(window));
        return ref;
    }

    template <class T> T* Find() const
    {
        const auto it = m_arByType.find(std::type_index(typeid(T)));
        return it == m_arByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Reaches the window of that class when it is needed, for a window
    // that uses one created after it.
    template <class T> std::function<T&()> Lieferant()
    {
        return [this]() -> T& {
            if (T* window = Find<T>())
                return *window;
            throw EOwnException(
                QStringLiteral("Das Fenster %1 fehlt.").arg(QString::fromLatin1(typeid(T).name())));
        };
    }

    // The windows in creation order.
    std::vector<QWidget*> Windows() const;

    // Destroys the windows, the last created first.
    void DestroyAll();

private:
    std::vector<std::unique_ptr<QWidget>> m_arWindows;
    std::map<std::type_index, QWidget*> m_arByType;
};
