// The least page built the way the program's page is: one button, placed by the program, and a
// message loop that waits for its presses the same way. What the program's page is measured
// against.

#include <emscripten.h>

EM_JS(void, AddButton, (), {
  var b = document.createElement('button');
  b.type = 'button';
  b.textContent = 'OK';
  b.addEventListener('click', function () { if (Module.pressed) Module.pressed(); });
  document.getElementById('szablony').appendChild(b);
  requestAnimationFrame(function () { performance.mark('szablony-buttons-drawn'); });
});
EM_ASYNC_JS(void, WaitForPress, (), {
  await new Promise(function (resolve) { Module.pressed = resolve; });
});

int main() {
    AddButton();
    for (;;) WaitForPress();
}
