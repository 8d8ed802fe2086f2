// Times taken inside the real program's page: from a user's action (a click, a typed letter) to
// the animation frame that draws what the screen then shows, every wait bounded.

const kActionMs = 20_000;

// Runs in the page: starts the action, then waits until `shown` holds and answers the time from
// the action to the next animation frame.
const actionScript = `
  const [action, wanted, limitMs, done] = arguments;
  const loading = () => document.body.textContent.includes('Loading…');
  const count = (selector) => document.querySelectorAll(selector).length;
  const shown = {
    // A list's rows, its paging text and active page.
    list: ({ slot, rows, results, page }) => {
      const current = document.querySelector('[data-slot=pagination-bar] [aria-current=page]');
      const total = document.querySelector('[data-slot=pagination-bar] span');
      return count('[data-slot=' + slot + ']') === rows && current && current.textContent === String(page) &&
        total && total.textContent === results + ' results' && !loading();
    },
    // A document's screen and its lines.
    detail: ({ slot, lines }) => count('[data-slot=' + slot + ']') === 1 && count('[data-slot=document-line]') === lines && !loading(),
    // A button back to its resting label.
    button: ({ label }) => [...document.querySelectorAll('button')].some((b) => b.textContent === label && !b.disabled),
  };
  const byText = (selector, text) => [...document.querySelectorAll(selector)].find((e) => e.textContent === text);
  const act = {
    sidebar: ({ label }) => byText('[data-slot=sidebar-item]', label).click(),
    type: ({ input, text }) => {
      const field = document.querySelector('input[aria-label="' + input + '"]');
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, text);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    },
    page: ({ page }) => byText('[data-slot=pagination-bar] button', String(page)).click(),
    // The first element of the selector, or the first button with the text.
    click: ({ selector, text }) => (selector ? document.querySelector(selector) : byText('button', text)).click(),
  };
  const started = performance.now();
  const observer = new MutationObserver(check);
  const timer = setTimeout(() => finish({ error: 'not shown within ' + limitMs + ' ms' }), limitMs);
  let leftResting = action.kind !== 'click' || !action.text;
  function finish(answer) {
    observer.disconnect();
    clearTimeout(timer);
    done(answer);
  }
  function check() {
    // A button that names what it does while it runs must first leave its resting label.
    if (!leftResting) leftResting = !shown.button({ label: action.text });
    if (leftResting && shown[wanted.kind](wanted)) {
      observer.disconnect();
      requestAnimationFrame(() => finish({ ms: performance.now() - started }));
    }
  }
  observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  act[action.kind](action);
  check();
`;

/**
 * Milliseconds from `action` ({ kind: 'sidebar' | 'type' | 'page' | 'click', ... }) until the page
 * shows `wanted` ({ kind: 'list' | 'detail' | 'button', ... }).
 */
export async function measureAction(app, action, wanted, limitMs = kActionMs) {
  await app.driver.manage().setTimeouts({ script: limitMs + 5_000 });
  const answer = await app.driver.executeAsyncScript(actionScript, action, wanted, limitMs);
  if (answer.error) throw new Error(`${action.kind} ${JSON.stringify(action)}: ${answer.error}`);
  return answer.ms;
}

// Runs in the page: clicks "Dashboard", then answers the time from the click to the animation frame
// that draws the recent invoices, and to the one that draws the figures with them.
const dashboardScript = `
  const [limitMs, done] = arguments;
  const recentShown = () => document.querySelectorAll('[data-slot=recent-invoice-row]').length === 8;
  const figuresShown = () => document.querySelector('[data-slot=dashboard-figures][data-state=loaded]') !== null;
  const times = {};
  const started = performance.now();
  const observer = new MutationObserver(check);
  const timer = setTimeout(() => finish({ error: 'the dashboard did not show within ' + limitMs + ' ms' }), limitMs);
  function finish(answer) {
    observer.disconnect();
    clearTimeout(timer);
    done(answer);
  }
  function frameAfter(name) {
    times[name] = 'pending';
    requestAnimationFrame(() => {
      times[name] = performance.now() - started;
      if (typeof times.recent === 'number' && typeof times.both === 'number') finish(times);
    });
  }
  function check() {
    if (times.recent === undefined && recentShown()) frameAfter('recent');
    if (times.both === undefined && recentShown() && figuresShown()) frameAfter('both');
  }
  observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  [...document.querySelectorAll('[data-slot=sidebar-item]')].find((a) => a.textContent === 'Dashboard').click();
  check();
`;

/** From a click on "Dashboard": { recent, both } milliseconds until the recent invoices, and the figures with them, show. */
export async function measureDashboard(app, limitMs = kActionMs) {
  await app.driver.manage().setTimeouts({ script: limitMs + 5_000 });
  const answer = await app.driver.executeAsyncScript(dashboardScript, limitMs);
  if (answer.error) throw new Error(answer.error);
  return answer;
}
