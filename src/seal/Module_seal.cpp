// seal module
