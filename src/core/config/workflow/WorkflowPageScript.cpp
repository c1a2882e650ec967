#include "core/config/workflow/WorkflowPageScript.h"

#include "core/config/workflow/WorkflowNavigation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The isolated world keeps the scanned elements; the page's scripts cannot reach them.
const char SCRIPT[] = R"JS((function () {
  'use strict';
  var elements = [];
  // The selection each select was last given: one the user changed since keeps the user's.
  var given = [];
  var ACTION = '%1';
  // This document's name: the window scans a document it has bound no second time, and
  // never binds the one a new screen's page replaces, however the engine reports the loads.
  var page = Math.random().toString(36).slice(2) + '-' + Date.now().toString(36);
  // The window's page count when it last scanned this document: two scans sent before the
  // first one's answer came scan it once.
  var scannedFor = null;
  function isBoundForm(form) {
    return !!form && form.getAttribute('action') === ACTION;
  }
  window.__qvScan = function (scanned, generation) {
    // A document scanned before only names itself: the window learns which one shows.
    if (scanned.indexOf(page) >= 0) return [page];
    // A document still being parsed is scanned once it is whole.
    if (scannedFor === generation || document.readyState === 'loading') return null;
    scannedFor = generation;
    var all = document.getElementsByTagName('*'), found = [], out = [];
    for (var i = 0; i < all.length; ++i) {
      var el = all[i], attr = el.getAttribute('ReadFromUSM');
      if (typeof attr === 'string' && attr.length > 0) {
        found.push(el);
        out.push([1, attr]);
        continue;
      }
      var tag = el.tagName.toLowerCase();
      if ((tag === 'input' || tag === 'select') && isBoundForm(el.form)) {
        if (tag === 'select')
          while (el.options.length > 0) el.remove(0);
        var name = el.getAttribute('name');
        found.push(el);
        out.push([tag === 'input' ? 2 : 3, typeof name === 'string' ? name : '']);
      }
    }
    elements = found;
    given = [];
    return [page, out];
  };
  window.__qvApply = function (updates) {
    for (var k = 0; k < updates.length; ++k) {
      var u = updates[k], el = elements[u.e];
      if (!el) continue;
      if ('t' in u) el.textContent = u.t;
      // The attribute: a field the user typed into keeps what was typed.
      else if ('v' in u) el.setAttribute('value', u.v);
      else if ('s' in u) {
        if (!(u.e in given) || el.selectedIndex === given[u.e]) el.selectedIndex = u.s;
        given[u.e] = u.s;
      }
      else if ('d' in u) {
        if (u.d) el.setAttribute('disabled', 'disabled');
        else el.removeAttribute('disabled');
      } else if ('o' in u) {
        // The options of the definition bound now, in place of any given before.
        while (el.options.length > 0) el.remove(0);
        delete given[u.e];
        for (var i = 0; i < u.o.length; ++i) {
          // Without a value of its own an option posts its text, which the meter's value reads.
          try { el.add(new Option(u.o[i], undefined, false, false), i); } catch (x) { break; }
        }
      }
    }
  };
  // While the window writes a form's values, the forms say so and send nothing more.
  var writing = false;
  var NOTE = 'data-qv-writing', HELD = 'data-qv-held';
  window.__qvWriting = function (on, text) {
    writing = on;
    var forms = document.getElementsByTagName('form');
    for (var i = 0; i < forms.length; ++i) {
      var form = forms[i];
      if (!isBoundForm(form)) continue;
      var notes = form.querySelectorAll('[' + NOTE + ']');
      for (var n = 0; n < notes.length; ++n) notes[n].parentNode.removeChild(notes[n]);
      var buttons = form.querySelectorAll('input[type=submit],input[type=image],button[type=submit],button:not([type])');
      for (var b = 0; b < buttons.length; ++b) {
        var button = buttons[b];
        if (on && !button.disabled) {
          button.disabled = true;
          button.setAttribute(HELD, '');
        } else if (!on && button.hasAttribute(HELD)) {
          button.disabled = false;
          button.removeAttribute(HELD);
        }
      }
      if (!on) continue;
      var note = document.createElement('span');
      note.setAttribute(NOTE, '');
      note.setAttribute('role', 'status');
      note.style.marginLeft = '0.8em';
      note.style.fontWeight = 'bold';
      note.textContent = text;
      var last = buttons.length > 0 ? buttons[buttons.length - 1] : null;
      if (last) last.parentNode.insertBefore(note, last.nextSibling);
      else form.appendChild(note);
    }
  };
  document.addEventListener('submit', function (e) {
    var form = e.target;
    if (!isBoundForm(form)) return;
    e.preventDefault();
    if (writing) return;
    var data = new URLSearchParams(new FormData(form)).toString();
    window.location.href = '%2:' + encodeURIComponent(data);
  }, true);
})();)JS";

} // namespace

QString WorkflowPageScriptSource()
{
    return QString::fromLatin1(SCRIPT).arg(QLatin1String(WORKFLOW_WRITE_ACTION), QLatin1String(WORKFLOW_POST_SCHEME));
}

QString WorkflowScanCall(const QStringList& scanned, int generation)
{
    const QString json = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(scanned)).toJson(QJsonDocument::Compact));
    return QStringLiteral("window.__qvScan ? window.__qvScan(%1, %2) : null").arg(json).arg(generation);
}

sPageScan PageScanFromResult(const QVariant& result)
{
    const QVariantList list = result.toList();
    if (list.isEmpty() || list.size() > 2 || list[0].typeId() != QMetaType::QString || list[0].toString().isEmpty())
        return {};
    if (list.size() == 1)
        return {list[0].toString(), true, {}};
    return {list[0].toString(), false, CandidatesFromScan(list[1])};
}

std::vector<sPageCandidate> CandidatesFromScan(const QVariant& result)
{
    std::vector<sPageCandidate> candidates;
    const QVariantList list = result.toList();
    candidates.reserve(static_cast<std::size_t>(list.size()));
    for (const QVariant& item : list) {
        const QVariantList pair = item.toList();
        sPageCandidate candidate;
        candidate.kind = pair.value(0).toInt();
        candidate.text = pair.value(1).toString();
        if (candidate.kind < BIND_DISPLAY || candidate.kind > BIND_SELECT)
            return {};
        candidates.push_back(candidate);
    }
    return candidates;
}

QString WorkflowWritingCall(bool writing, const QString& note)
{
    // The note travels as JSON, never pasted into the script as text.
    const QJsonArray arguments{writing, note};
    const QString json = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    return QStringLiteral("window.__qvWriting && window.__qvWriting.apply(null, %1);").arg(json);
}

QString WorkflowApplyCall(const std::vector<sPageUpdate>& updates)
{
    QJsonArray array;
    for (const sPageUpdate& update : updates) {
        QJsonObject object{{QStringLiteral("e"), update.element}};
        switch (update.what) {
        case sPageUpdate::TEXT: object.insert(QStringLiteral("t"), update.text); break;
        case sPageUpdate::VALUE: object.insert(QStringLiteral("v"), update.text); break;
        case sPageUpdate::SELECTED: object.insert(QStringLiteral("s"), update.number); break;
        case sPageUpdate::DISABLED: object.insert(QStringLiteral("d"), update.number != 0); break;
        case sPageUpdate::OPTIONS: object.insert(QStringLiteral("o"), QJsonArray::fromStringList(update.options)); break;
        }
        array.append(object);
    }
    return QStringLiteral("window.__qvApply && window.__qvApply(%1);")
        .arg(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}
