/** Nothing in the page holds the focus: what held it went away or was disabled. */
export function focusIsFree(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body || active === document.documentElement;
}
