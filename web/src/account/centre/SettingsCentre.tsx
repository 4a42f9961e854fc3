import "../../styles/account-centre.css";

import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type MutableRefObject } from "react";

import { WorkspacePane } from "../../ui/layout/DesktopShell";
import type { Theme } from "../../lib/preferences/themePreference";
import { shownByStore } from "../../lib/shownByStore";
import { applicationVersionFailureText, readApplicationVersion } from "../../updates/readApplicationVersion";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdateBlocker, useUpdater } from "../../updates/updateContext";
import { InviteRewardsSection } from "../invite/InviteRewardsSection";
import { RechargeSection, type CheckoutView } from "../recharge/RechargeSection";
import type { AccountRuntime } from "../store/accountRuntime";
import type { AccountSnapshot } from "../store/accountTypes";
import { createDesktopWithdrawPlatform } from "../withdraw/desktopWithdrawPlatform";
import { WithdrawSection } from "../withdraw/WithdrawSection";
import { InlineError } from "./AccountUi";
import { ApplicationSection } from "./ApplicationSection";
import { ProfileSection } from "./ProfileSection";
import {
  DEFERRAL_SUFFIX,
  savedSchoolValue,
  SETTINGS_SECTION_TABLE,
  type SettingsSection,
  type UnsavedCheckSlot,
} from "./settingsSections";
import { SupportSection, type AboutRecord } from "./SupportSection";
import { UsageSection } from "./UsageSection";

export interface SettingsCentreProps {
  runtime: AccountRuntime;
  snapshot: AccountSnapshot;
  visible: boolean;
  section: SettingsSection;
  theme: Theme;
  themePreferenceIssue: string | null;
  beforeOpenUpdateRef: MutableRefObject<(() => boolean) | null>;
  onSelectSection: (section: SettingsSection) => void;
  onReturn: () => void;
  onToggleTheme: () => void;
  onSetTheme: (theme: Theme) => void;
}

const SUBMITTING = UPDATE_BLOCKER_TEXTS.accountActionSubmitting;

function checkoutView(snapshot: AccountSnapshot): CheckoutView | null {
  const checkout = snapshot.recharge.data.checkout;
  return checkout ? { ...checkout.payment, order: checkout.order } : null;
}

/** The account centre: navigation of the account and application sections, and the selected one. */
export function SettingsCentre(props: SettingsCentreProps) {
  const { runtime, snapshot, visible, section, theme, themePreferenceIssue, beforeOpenUpdateRef } = props;
  const { onSelectSection, onReturn, onToggleTheme, onSetTheme } = props;
  const updater = useUpdater();
  const backButton = useRef<HTMLButtonElement>(null);
  const unsavedCheck = useRef<UnsavedCheckSlot["current"]>(null);
  const [deferral, setDeferral] = useState<string | null>(null);
  const [about, setAbout] = useState<AboutRecord>({ version: null, loading: true, issue: null });
  const platform = useMemo(() => createDesktopWithdrawPlatform(runtime), [runtime]);
  const savedSchool = savedSchoolValue(snapshot.profile.data.user);

  const check = useCallback(() => unsavedCheck.current?.() ?? null, []);
  useUpdateBlocker(check);
  const withdraw = snapshot.withdraw.data;
  const actionRunning =
    snapshot.feedback.data.submission.status === "submitting" ||
    withdraw.submission.status === "submitting" ||
    withdraw.binding.status === "preparing" ||
    withdraw.confirmation.status === "preparing";
  useUpdateBlocker(actionRunning ? SUBMITTING : null);

  /** Runs an action that sends the user's input while holding the update installation back. */
  const localOperation = useCallback(
    async <T,>(action: () => Promise<T>): Promise<T> => {
      const end = updater ? updater.beginLocalOperation(SUBMITTING) : () => undefined;
      try {
        return await action();
      } finally {
        end();
      }
    },
    [updater],
  );

  const guardApplication = useCallback((): boolean => {
    const text = check();
    if (text === null) return true;
    setDeferral(`${text}${DEFERRAL_SUFFIX}`);
    return false;
  }, [check]);

  useLayoutEffect(() => {
    beforeOpenUpdateRef.current = guardApplication;
  });
  useEffect(
    () => () => {
      beforeOpenUpdateRef.current = null;
    },
    [beforeOpenUpdateRef],
  );

  useEffect(() => setDeferral(null), [section, savedSchool]);

  useEffect(() => {
    if (visible) backButton.current?.focus();
  }, [visible]);

  // Escape leaves the settings as "返回对话" does: from anywhere in them, or with the focus nowhere, unless
  // something inside took the key first (a dialog closing).
  useEffect(() => {
    if (!visible) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented || event.isComposing) return;
      const pane = backButton.current?.closest(".settings-workspace");
      const target = event.target instanceof Node ? event.target : null;
      if (target === null || !(target === document.body || pane?.contains(target))) return;
      event.preventDefault();
      onReturn();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [visible, onReturn]);

  useEffect(() => {
    if (!visible) return;
    const reload = {
      recharge: runtime.refreshRecharge,
      "invite-rewards": runtime.refreshRewards,
      withdraw: runtime.refreshWithdraw,
      support: runtime.refreshFeedback,
    }[section as string];
    void shownByStore(() => reload?.());
    // Nobody watches the payment code once the section is left: entering it again reloads and polls.
    return section === "recharge" ? runtime.pauseRechargePolling : undefined;
  }, [visible, section, runtime]);

  const supportShown = visible && section === "support";
  useEffect(() => {
    if (!supportShown) return undefined;
    let current = true; // a version that arrives after the section was left is dropped
    setAbout({ version: null, loading: true, issue: null });
    readApplicationVersion().then(
      (answer) => current && setAbout({ version: answer.version, loading: false, issue: null }),
      (error: unknown) =>
        current && setAbout({ version: null, loading: false, issue: applicationVersionFailureText(error) }),
    );
    return () => {
      current = false;
    };
  }, [supportShown]);

  function select(next: SettingsSection) {
    if (next === "application" && !guardApplication()) return;
    onSelectSection(next);
  }

  const domainIssue =
    section === "profile" ? snapshot.profile.issue : section === "usage" ? snapshot.usage.issue : null;

  return (
    <WorkspacePane className="settings-workspace" hidden={!visible} aria-label="设置" data-section={section}>
      <header className="workspace-header settings-header-bar">
        <button ref={backButton} type="button" className="settings-back" onClick={onReturn}>
          <span aria-hidden="true">←</span> 返回对话
        </button>
        <div className="settings-title">
          <span className="settings-eyebrow">Tessary Desktop</span>
          <h1>设置</h1>
        </div>
        <button
          type="button"
          className="settings-theme-toggle"
          aria-label={theme === "dark" ? "切换到浅色主题" : "切换到深色主题"}
          onClick={onToggleTheme}
        >
          {theme === "dark" ? "☀" : "☾"}
        </button>
      </header>
      <div className="settings-layout">
        <nav className="settings-navigation" aria-label="设置分类">
          <p className="settings-navigation-caption">账户与应用</p>
          {SETTINGS_SECTION_TABLE.map((entry) => (
            <button
              key={entry.key}
              type="button"
              className={entry.key === section ? "active" : undefined}
              aria-current={entry.key === section ? "page" : undefined}
              onClick={() => select(entry.key)}
            >
              <strong>{entry.label}</strong>
              <span>{entry.description}</span>
            </button>
          ))}
        </nav>
        <div
          className="settings-content"
          aria-live="polite"
          onChange={() => {
            updater?.refreshBlockers();
            setDeferral(null);
          }}
        >
          {deferral && (
            <p className="settings-issue" role="status">
              {deferral}
            </p>
          )}
          {domainIssue && (
            <div className="settings-issue">
              <InlineError
                text={domainIssue.message}
                onClose={() => runtime.clearIssue(section === "profile" ? "profile" : "usage")}
              />
            </div>
          )}
          <div className="settings-section-body">
            {section === "profile" && (
              <ProfileSection
                user={snapshot.profile.data.user}
                schools={snapshot.profile.data.schools}
                loading={snapshot.profile.loading}
                onSave={(schoolId) => localOperation(() => runtime.updateSchool(schoolId))}
                unsavedCheck={unsavedCheck}
              />
            )}
            {section === "usage" && (
              <UsageSection
                walletOverview={snapshot.usage.data.walletOverview}
                usageRecords={snapshot.usage.data.usageRecords}
                loading={snapshot.usage.loading}
                onRefresh={runtime.refreshUsage}
              />
            )}
            {section === "recharge" && (
              <RechargeSection
                config={snapshot.recharge.data.config}
                orders={snapshot.recharge.data.orders}
                checkout={checkoutView(snapshot)}
                loading={snapshot.recharge.loading}
                issue={snapshot.recharge.issue?.message ?? null}
                onRefresh={runtime.refreshRecharge}
                onCreatePayment={(amount, channel) =>
                  localOperation(() => runtime.createRechargePayment(amount, channel))
                }
                onCloseCheckout={runtime.closeRechargeCheckout}
                onClearIssue={() => runtime.clearIssue("recharge")}
              />
            )}
            {section === "invite-rewards" && (
              <InviteRewardsSection
                inviteSummary={snapshot.rewards.data.inviteSummary}
                loading={snapshot.rewards.loading}
                conversionStatus={snapshot.rewards.data.conversion.status}
                issue={snapshot.rewards.issue?.message ?? null}
                onRefresh={runtime.refreshRewards}
                onConvertAll={() => localOperation(() => runtime.convertAllInviteBalanceToPlatformBalance())}
                onClearIssue={() => runtime.clearIssue("rewards")}
              />
            )}
            {section === "withdraw" && (
              <WithdrawSection
                rules={withdraw.rules}
                requests={withdraw.requests}
                wechatBindStatus={withdraw.wechatBindStatus}
                bindingStatus={withdraw.binding.status}
                submissionStatus={withdraw.submission.status}
                confirmation={withdraw.confirmation}
                loading={snapshot.withdraw.loading}
                issue={snapshot.withdraw.issue?.message ?? null}
                platform={platform}
                onRefresh={runtime.refreshWithdraw}
                onSubmitAll={(note) => localOperation(() => runtime.submitAllWithdrawableBalance(note))}
                onClearIssue={() => runtime.clearIssue("withdraw")}
                unsavedCheck={unsavedCheck}
              />
            )}
            {section === "application" && (
              <ApplicationSection theme={theme} themePreferenceIssue={themePreferenceIssue} onSetTheme={onSetTheme} />
            )}
            {section === "support" && (
              <SupportSection
                items={snapshot.feedback.data.items}
                submissionStatus={snapshot.feedback.data.submission.status}
                loading={snapshot.feedback.loading}
                issue={snapshot.feedback.issue?.message ?? null}
                about={about}
                onRefresh={runtime.refreshFeedback}
                onSubmit={(input) => localOperation(() => runtime.submitFeedback(input))}
                onClearIssue={() => runtime.clearIssue("feedback")}
                unsavedCheck={unsavedCheck}
              />
            )}
          </div>
        </div>
      </div>
    </WorkspacePane>
  );
}
