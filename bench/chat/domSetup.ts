// A jsdom window for React, loaded from the front end's own packages (the runner starts in web/).
import { createRequire } from "node:module";
import { join } from "node:path";

const require = createRequire(join(process.cwd(), "package.json"));
const { JSDOM } = require("jsdom") as typeof import("jsdom");

const dom = new JSDOM("<!doctype html><html><body></body></html>", { pretendToBeVisual: true, url: "http://localhost/" });
const g = globalThis as unknown as Record<string, unknown>;
for (const key of ["window", "document", "navigator", "HTMLElement", "Node", "Element", "MutationObserver", "getComputedStyle", "localStorage", "sessionStorage", "requestAnimationFrame", "cancelAnimationFrame", "HTMLTextAreaElement", "HTMLInputElement", "Event", "KeyboardEvent", "FocusEvent"]) {
  Object.defineProperty(g, key, { configurable: true, writable: true, value: (dom.window as unknown as Record<string, unknown>)[key] });
}
g.IS_REACT_ACT_ENVIRONMENT = false;
