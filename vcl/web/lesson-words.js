// The lesson's words on the page (WebFrontend.cpp), beside what page.js draws of the lesson:
// under the code, what the lesson says beyond it (its note, what the compiler made, the wrong
// uses to try), each instance linked to its template's line; and while a box is open, the
// calls that led to it from the demonstration's statement, marked in the code and said under
// the lesson's status with the instantiation the box ran in. Every text goes in as text.
(function () {
  'use strict';
  var Tr = SzablonyPage.tr;
  var element = SzablonyPage.element;
  // The lines marked as calling, while a box is open.
  var calling = [];

  var style = document.createElement('style');
  style.textContent = [
    '.lesson-words { padding: 2px 8px 8px; font: 12px/1.4 "Liberation Sans", Arimo, Arial, Helvetica, sans-serif; }',
    '.lesson-words h2 { margin: 10px 0 4px; font-size: 12px; }',
    '.lesson-words p { margin: 2px 0; }',
    '.lesson-words .lesson-item { margin-top: 6px; margin-left: 1em; }',
    '.lesson-words .lesson-item a { font-weight: bold; }',
    '.lesson-words .lesson-detail { margin-left: 2em; }',
    '.lesson-words pre { margin: 2px 0 2px 3em; white-space: pre-wrap; overflow-wrap: anywhere;',
    '  font: 12px/1.35 "Liberation Mono", "DejaVu Sans Mono", Consolas, monospace; }',
    '.lesson-words pre.lesson-error { color: #a31515; }',
    '.line.calling { background: #dde8ff; box-shadow: inset 3px 0 #4060c0; }',
    '.lesson-path { margin: 0 2px 4px; white-space: pre-wrap; }'
  ].join('\n');
  document.head.appendChild(style);

  // The arguments of a message, as the program sends them: one string, each ended by \u001f.
  function argumentsOf(joined) {
    var parts = joined.split('\u001f');
    parts.pop();
    return parts;
  }

  function words(message, joined) {
    return Tr.apply(null, [message].concat(argumentsOf(joined)));
  }

  // The element of line of the index-th section of the lesson, or null.
  function lineOf(section, line) {
    var sections = document.querySelectorAll('#lesson .lesson-section');
    var s = sections[section];
    return s ? s.querySelector('.line[data-line="' + line + '"]') : null;
  }

  var kinds = ['heading', 'text', 'item', 'detail', 'code', 'error'];

  // One line of the lesson's words, after the code: its kind (as LessonLine's), its message
  // and arguments, and the line of the code it names (a section's index and a line; -1 for
  // none).
  SzablonyPage.lessonWords = function (kind, message, joined, section, line) {
    var body = document.querySelector('#lesson .lesson-body');
    if (!body) return;
    var part = body.querySelector('.lesson-words');
    if (!part) part = body.appendChild(element('div', 'lesson-words'));
    var text = words(message, joined);
    switch (kinds[kind]) {
      case 'heading': part.appendChild(element('h2', null, text)); break;
      case 'text': part.appendChild(element('p', null, text)); break;
      case 'item': {
        var item = part.appendChild(element('p', 'lesson-item'));
        if (section < 0) {
          item.textContent = text;
          break;
        }
        var link = item.appendChild(element('a', null, text));
        link.href = '#';
        link.addEventListener('click', function (event) {
          event.preventDefault();
          var target = lineOf(section, line);
          if (target) target.scrollIntoView({ block: 'center' });
        });
        break;
      }
      case 'code':
      case 'error': {
        var last = part.lastElementChild;
        var className = kind === 5 ? 'lesson-error' : 'lesson-code-words';
        if (last && last.tagName === 'PRE' && last.className === className) {
          last.textContent += '\n' + text;
        } else {
          part.appendChild(element('pre', className, text));
        }
        break;
      }
      default: part.appendChild(element('p', 'lesson-detail', text)); break;
    }
  };

  // While a box is open: the calls that led to it before the line that showed it, each "file,
  // line, section, line" (places: the section's index and the line), the statement's first,
  // and the instantiation's words; nothing takes them away again.
  SzablonyPage.lessonCalls = function (calls, message, joined) {
    calling.forEach(function (line) { line.classList.remove('calling'); });
    calling = [];
    var old = document.querySelector('#lesson .lesson-path');
    if (old) old.remove();
    var places = argumentsOf(calls);
    var said = [];
    for (var i = 0; i + 3 < places.length; i += 4) {
      var line = lineOf(Number(places[i + 2]), Number(places[i + 3]));
      if (line) {
        line.classList.add('calling');
        calling.push(line);
      }
      said.push(Tr('%1, line %2', places[i], places[i + 1]));
      if (i === 0 && line) said.push(line.querySelector('.line-text').textContent.trim());
    }
    if (message) said.push(words(message, joined));
    if (!said.length) return;
    var status = document.querySelector('#lesson .lesson-status');
    if (!status) return;
    var path = element('p', 'lesson-path', said.join('\n'));
    path.setAttribute('aria-live', 'polite');
    status.insertAdjacentElement('afterend', path);
  };
})();
