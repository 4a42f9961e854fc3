// Lint rules for the front end (web/), the stand-in service (devservice/) and the end-to-end suite (e2e/).
// The zones below write down which way imports run in web/src; `make lint` runs this file.
import js from "@eslint/js";
import { createTypeScriptImportResolver } from "eslint-import-resolver-typescript";
import { importX } from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

const src = "./web/src";
const area = (name) => `${src}/${name}`;
// The app and the areas that draw screens; nothing below them imports them.
const screens = ["app", "session", "account", "workspace", "preview"].map(area);

// A test file, or a folder that holds only test helpers.
const testOnly = ["**/*.test.ts", "**/*.test.tsx", "web/src/test/**", "web/src/**/testing/**"];

// Which way imports run in web/src, from the top down: app -> workspace (the chat) -> the other screens
// (session -> account; paper, preview) -> requests/, ui/ -> updates, runs/store -> runs/transport -> api ->
// runs/protocol -> api/contracts -> desktop, lib.
const layering = [
  {
    target: area("updates"),
    from: [...screens, area("paper")],
    message: "updates/ sits below every screen and the app",
  },
  {
    target: area("api"),
    from: [...screens, area("paper"), area("updates"), area("runs/store"), area("runs/view")],
    message: "the service API sits below every screen, the app, updates/ and the conversation store",
  },
  {
    target: area("runs/protocol"),
    from: [...screens, area("paper"), area("updates"), area("runs/store"), area("runs/transport"), area("api")],
    except: ["./contracts"],
    message: "the run protocol sits below every screen, the app, the rest of runs/ and the service clients",
  },
  {
    target: area("runs"),
    from: [...screens, area("paper"), area("updates")],
    message: "the conversation store sits below every screen and the app",
  },
  {
    target: ["session", "account", "workspace", "preview", "paper", "requests", "ui", "updates", "runs", "api"].map(
      area,
    ),
    from: area("app"),
    message: "only main.tsx imports app/, the composition root",
  },
  {
    target: ["paper", "preview", "session"].map(area),
    from: area("workspace"),
    message: "paper/, preview/ and session/ do not reach into the chat workspace; shared pieces live in ui/",
  },
  {
    target: area("account"),
    from: area("session"),
    message: "account/ does not reach into the session screens; the user and school records live in api/contracts",
  },
  {
    target: ["ui", "requests"].map(area),
    from: [...screens, area("paper")],
    message: "ui/ and requests/ sit below every screen",
  },
  {
    target: area("ui"),
    from: area("requests"),
    message: "ui/ draws; it knows no store, and the request store draws nothing",
  },
  {
    target: area("requests"),
    from: area("ui"),
    message: "ui/ draws; it knows no store, and the request store draws nothing",
  },
  // The screens below the chat workspace are side by side: none imports another.
  ...["account", "paper", "preview"].map((name) => ({
    target: area(name),
    from: ["account", "paper", "preview", "session", "workspace"].filter((other) => other !== name).map(area),
    message: `${name}/ is a screen of its own: shared pieces live in ui/, shared records in api/contracts`,
  })),
  {
    target: area("lib"),
    from: src,
    except: ["./lib"],
    message: "lib/ holds shared helpers below every area",
  },
  {
    target: area("desktop"),
    from: src,
    except: ["./desktop", "./test", "./lib"],
    message: "desktop/ is the bridge to the shell and imports nothing of the page",
  },
];
// Production code only: contract tests drive the run stream over the real service clients.
const productionLayering = [
  {
    target: area("api"),
    from: [area("runs/transport")],
    message: "the run stream sits above the service API; the composition root builds it",
  },
];

export default tseslint.config(
  {
    ignores: [
      "**/node_modules/**",
      "**/dist/**",
      "build*/**",
      "devservice/.test-build/**",
      "e2e/artifacts/**",
      "shell/**",
      "bench/**",
    ],
  },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx,js,mjs}"],
    plugins: { "import-x": importX },
    languageOptions: { globals: { ...globals.node } },
    settings: {
      ...importX.flatConfigs.typescript.settings,
      "import-x/resolver": undefined,
      "import-x/resolver-next": [
        createTypeScriptImportResolver({
          project: ["web/tsconfig.json", "devservice/tsconfig.test.json", "e2e/tsconfig.json"],
          noWarnOnMultipleProjects: true,
        }),
      ],
    },
    rules: {
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
      "import-x/no-cycle": ["error", { ignoreExternal: true }],
      "import-x/no-self-import": "error",
      "import-x/no-duplicates": "error",
    },
  },
  {
    files: ["web/**/*.{ts,tsx}"],
    plugins: { "react-hooks": reactHooks },
    languageOptions: { globals: { ...globals.browser } },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
    },
  },
  {
    files: ["web/**/*.{ts,tsx}"],
    rules: { "import-x/no-restricted-paths": ["error", { zones: layering }] },
  },
  {
    files: ["web/src/**/*.{ts,tsx}"],
    ignores: testOnly,
    rules: { "import-x/no-restricted-paths": ["error", { zones: [...layering, ...productionLayering] }] },
  },
  {
    // A store's public actions are bound arrow properties, so a screen can hand `store.action` on as a
    // callback (an onClick, a port) without binding it. A store's core is exempt: only its own domain files
    // call it, and always through the core.
    files: ["web/src/**/*.{ts,tsx}"],
    ignores: testOnly,
    rules: {
      "no-restricted-syntax": [
        "error",
        ...[
          "ClassDeclaration[superClass.name='StoreBase']:not([id.name=/Core$/])",
          "ClassDeclaration:has(PropertyDefinition[key.name='getSnapshot'])",
        ].map((store) => ({
          selector: `${store} > ClassBody > MethodDefinition[kind='method'][static=false][key.type='Identifier']:not([accessibility='private'], [accessibility='protected'])`,
          message: "a store's public action is a bound arrow property (`readonly name = (...) => ...`), not a method",
        })),
      ],
    },
  },
  {
    // No index.ts barrels: every import names the file that declares what it uses.
    files: ["web/src/**/index.{ts,tsx}"],
    rules: {
      "no-restricted-syntax": [
        "error",
        { selector: "Program", message: "no index barrels in web/src: import from the file that declares the name" },
      ],
    },
  },
  {
    // Tests read the members of service answers loosely.
    files: ["devservice/test/**", "**/*.test.ts", "**/*.test.tsx"],
    rules: { "@typescript-eslint/no-explicit-any": "off" },
  },
  {
    // Production code never reaches into test helpers.
    files: ["web/src/**/*.{ts,tsx}"],
    ignores: testOnly,
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            { group: ["**/test/*", "**/testing/*", "**/*.test"], message: "test helpers are for tests only" },
            { group: ["vitest", "@testing-library/*"], message: "test libraries are for tests only" },
          ],
        },
      ],
    },
  },
);
