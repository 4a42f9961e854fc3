import type { Theme } from "../../lib/preferences/themePreference";
import { UpdatePanel } from "../../updates/UpdatePanel";
import { SectionHeading } from "./AccountUi";

export interface ApplicationSectionProps {
  theme: Theme;
  themePreferenceIssue: string | null;
  onSetTheme: (theme: Theme) => void;
}

const THEMES = [
  { value: "light", label: "浅色", note: "明亮背景与深色文字" },
  { value: "dark", label: "深色", note: "深色背景与浅色文字" },
] as const;

export function ApplicationSection({ theme, themePreferenceIssue, onSetTheme }: ApplicationSectionProps) {
  return (
    <section className="account-ui-module desktop-application-settings">
      <SectionHeading kicker="Desktop" title="应用设置" lead="外观会保存在当前设备，下次启动 Desktop 时继续使用。" />
      {themePreferenceIssue && (
        <p className="account-ui-error" role="alert">
          {themePreferenceIssue}
        </p>
      )}
      <div className="account-ui-card">
        <h3 id="account-theme-heading">主题</h3>
        <div className="account-ui-choice-row" role="group" aria-labelledby="account-theme-heading">
          {THEMES.map((choice) => (
            <button
              key={choice.value}
              type="button"
              className={`account-ui-choice${theme === choice.value ? " active" : ""}`}
              aria-pressed={theme === choice.value}
              onClick={() => onSetTheme(choice.value)}
            >
              <strong>{choice.label}</strong>
              <small>{choice.note}</small>
            </button>
          ))}
        </div>
      </div>
      <UpdatePanel />
    </section>
  );
}
