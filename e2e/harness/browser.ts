import type { remote } from "webdriverio";

/** A WebDriver session on the program's window. */
export type Browser = Awaited<ReturnType<typeof remote>>;
