// The panel's expanded flag per task. Storage that cannot be read or written leaves the panel expanded
// exactly while its task runs.
const key = (id: string) => `tessary.task-panel:${id}`;

export function readExpanded(id: string, running: boolean): boolean {
  try {
    const stored = window.localStorage.getItem(key(id));
    if (stored === null) return running;
    return stored === "expanded";
  } catch {
    return running;
  }
}

export function writeExpanded(id: string, expanded: boolean): void {
  try {
    window.localStorage.setItem(key(id), expanded ? "expanded" : "collapsed");
  } catch {
    // Nothing to do: the flag lasts as long as the panel.
  }
}
