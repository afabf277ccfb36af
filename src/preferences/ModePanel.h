#pragma once

#include "naming/RenameSettings.h"
#include "platform/ui/Form.h"

/// One of the option panels that lie on top of one another on the page "File Name".
class ModePanel : public Box
{
    Q_OBJECT

public:
    bool serves(RenameMode mode) const { return m_modes.contains(mode); }
    /// Adapts the panel to \a mode, one of those that it serves, before it is shown.
    virtual void prepareFor(RenameMode mode);

    /// Shows the panel's share of \a settings.
    virtual void load(const RenameSettings &settings);
    /// Takes what of \a settings the panel keeps out of sight, in place of load() on a load of a mode that the panel
    /// does not serve: its other controls stay as they are.
    virtual void loadHidden(const RenameSettings &) {}
    /// Puts the controls into \a settings just as they stand, for the live example.
    virtual void read(RenameSettings &settings) const;
    /// Puts the controls into \a settings as they are to be saved.
    virtual void store(RenameSettings &settings) const { read(settings); }

signals:
    void edited();

protected:
    static constexpr BoxLook LightLook = {{245, 245, 245}, {191, 191, 191}, 2, 8};
    static constexpr BoxLook GreyLook = {{243, 243, 243}, {191, 191, 191}, 2, 8};

    ModePanel(const Form &page, const QString &name, const QRect &place, const BoxLook &look, QList<RenameMode> modes);

    /// What of a bound field counts as an edit of the panel.
    enum class Edits { TextAndInsertionPoint, TextOnly };

    // A field that is bound to a setting is loaded and read with the panel, in the order of binding, and its edits
    // are the panel's.
    void bind(TextField *field, QString RenameSettings::*text, Edits edits = Edits::TextAndInsertionPoint);
    void bind(TextField *field, int RenameSettings::*number, const QString &shownForZero);

    /// Turns an empty field, or a lone "0", into "1".
    static void repairZero(TextField *field);

    const Form panel;

private:
    struct Binding
    {
        std::function<void(const RenameSettings &)> load;
        std::function<void(RenameSettings &)> read;
    };

    QList<RenameMode> m_modes;
    std::vector<Binding> m_bindings;
};
