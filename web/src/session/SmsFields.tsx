import { useId, type ChangeEvent } from "react";

import type { LegalDocument } from "./legalDocuments";

export interface SmsFieldsProps {
  phone: string;
  code: string;
  inviteCode: string;
  agreed: boolean;
  onPhoneChange(event: ChangeEvent<HTMLInputElement>): void;
  onCodeChange(event: ChangeEvent<HTMLInputElement>): void;
  onInviteCodeChange(event: ChangeEvent<HTMLInputElement>): void;
  onAgreedChange(event: ChangeEvent<HTMLInputElement>): void;
  /** The code button's text: sending, the countdown, or the request. */
  codeButtonText: string;
  codeButtonDisabled: boolean;
  onSendCode(): void;
  onShowLegal(document: LegalDocument): void;
  disabled: boolean;
}

/** The phone, SMS code, optional invitation code and agreement of the production sign-in. */
export function SmsFields(props: SmsFieldsProps) {
  const { disabled } = props;
  const ids = { phone: useId(), code: useId(), invite: useId(), agree: useId() };
  return (
    <>
      <div className="desktop-login-field">
        <label htmlFor={ids.phone}>手机号</label>
        <div className="desktop-login-phone">
          <span aria-hidden="true">+86</span>
          <input
            id={ids.phone}
            type="tel"
            inputMode="numeric"
            maxLength={11}
            value={props.phone}
            onChange={props.onPhoneChange}
            placeholder="请输入手机号"
            autoComplete="tel-national"
            disabled={disabled}
          />
        </div>
      </div>
      <div className="desktop-login-field">
        <label htmlFor={ids.code}>验证码</label>
        <div className="desktop-login-code-row">
          <input
            id={ids.code}
            inputMode="numeric"
            maxLength={8}
            value={props.code}
            onChange={props.onCodeChange}
            placeholder="请输入验证码"
            autoComplete="one-time-code"
            disabled={disabled}
          />
          <button type="button" onClick={props.onSendCode} disabled={props.codeButtonDisabled}>
            {props.codeButtonText}
          </button>
        </div>
      </div>
      <details className="desktop-login-invite">
        <summary>有邀请码？（选填）</summary>
        <div className="desktop-login-field">
          <label htmlFor={ids.invite}>邀请码</label>
          <input
            id={ids.invite}
            value={props.inviteCode}
            onChange={props.onInviteCodeChange}
            placeholder="请输入邀请码"
            autoComplete="off"
            disabled={disabled}
          />
        </div>
        <p className="desktop-login-hint">邀请码仅在首次注册时使用。</p>
      </details>
      <div className="desktop-login-agreement">
        <input
          id={ids.agree}
          type="checkbox"
          checked={props.agreed}
          onChange={props.onAgreedChange}
          disabled={disabled}
        />
        <label htmlFor={ids.agree}>我已阅读并同意</label>
        <button type="button" className="desktop-login-link" onClick={() => props.onShowLegal("terms")}>
          《用户服务协议》
        </button>
        和
        <button type="button" className="desktop-login-link" onClick={() => props.onShowLegal("privacy")}>
          《隐私政策》
        </button>
      </div>
    </>
  );
}
